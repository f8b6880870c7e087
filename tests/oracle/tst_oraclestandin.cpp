// The stand-in answers as an Oracle server and its thin driver do, where the program depends on it:
// open work committed when a connection closes, numbers in plain digits, the indexes of key
// constraints named after them, and every error with an Oracle-style code.
#include "JdbcFixture.h"

#include "core/Vemo.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "platform/JdbcResultSet.h"
#include "platform/JdbcStatement.h"

using platform::JdbcConnection;

namespace {

const char* const kSeed = R"(
CREATE TABLE APPUSER.NUMS(ID INT PRIMARY KEY, FREE NUMBER, MONEY NUMBER(10,2), WHOLE NUMBER(10));
INSERT INTO APPUSER.NUMS VALUES (1, 10, 20, 30);
INSERT INTO APPUSER.NUMS VALUES (2, 6852860, 1000.50, 6852860);
INSERT INTO APPUSER.NUMS VALUES (3, 0.0001, 0.5, -5);
INSERT INTO APPUSER.NUMS VALUES (4, 0, 0, 0);
INSERT INTO APPUSER.NUMS VALUES (5, NULL, NULL, NULL);
INSERT INTO APPUSER.NUMS VALUES (6, -123456789012345678901234567890, 12345678.9, 1E9);
CREATE TABLE APPUSER.KEYS(ID INT PRIMARY KEY, CODE VARCHAR2(10) CONSTRAINT KEYS_CODE_UK UNIQUE, NOTE VARCHAR2(10));
CREATE TABLE APPUSER.NAMED(ID INT CONSTRAINT NAMED_PK PRIMARY KEY, KEY_ID INT REFERENCES APPUSER.KEYS(ID));
CREATE INDEX APPUSER.KEYS_NOTE ON APPUSER.KEYS(NOTE);
CREATE TABLE APPUSER.WORK(ID INT);
)";

// Every row of a query, its cells joined by "|"; a NULL reads "-".
QStringList rowsOf(JdbcConnection& connection, const QString& sql, const QStringList& binds = {}) {
    QStringList rows;
    auto result = connection.query(sql, binds);
    while (result && result->next()) {
        QStringList cells;
        for (int i = 1; i <= result->columnCount(); ++i) {
            const QString value = result->getString(i);
            cells << (value.isNull() ? QString("-") : value);
        }
        rows << cells.join('|');
    }
    return rows;
}

} // namespace

class TestOracleStandIn : public QObject, oracletest::JdbcFixture {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() {
        const QString failure = startJdbc(kSeed);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Closing a connection commits what it left open; a rollback before the close still drops it.
    void closeCommitsOpenWork() {
        auto writer = connectAsUser();
        QVERIFY(writer);
        QCOMPARE(writer->update("INSERT INTO work VALUES (1)"), 1);
        QVERIFY(writer->rollback());
        QCOMPARE(writer->update("INSERT INTO work VALUES (2)"), 1);
        QVERIFY(writer->close());
        auto reader = connectAsUser();
        QVERIFY(reader);
        QCOMPARE(rowsOf(*reader, "SELECT id FROM work ORDER BY id"), QStringList{"2"});
        QCOMPARE(reader->update("DELETE FROM work"), 1);
        QVERIFY(reader->close());
        auto after = connectAsUser();
        QVERIFY(after);
        QCOMPARE(rowsOf(*after, "SELECT COUNT(*) FROM work"), QStringList{"0"});
    }

    // NUMBER with and without precision: the digits as the server keeps them, never an exponent.
    void numbersReadPlain_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected"); // free|money|whole
        QTest::newRow("ten") << 1 << "10|20|30";
        QTest::newRow("millions") << 2 << "6852860|1000.5|6852860";
        QTest::newRow("fractions and negative") << 3 << "0.0001|0.5|-5";
        QTest::newRow("zero") << 4 << "0|0|0";
        QTest::newRow("NULL") << 5 << "-|-|-";
        QTest::newRow("thirty digits") << 6 << "-123456789012345678901234567890|12345678.9|1000000000";
    }
    void numbersReadPlain() {
        QFETCH(int, id);
        QFETCH(QString, expected);
        auto connection = connectAsUser();
        QVERIFY(connection);
        QCOMPARE(
            rowsOf(*connection, "SELECT free, money, whole FROM nums WHERE id = ?", {QString::number(id)}),
            QStringList{expected});
        auto byLabel = connection->query("SELECT free FROM nums WHERE id = ?", {QString::number(id)});
        QVERIFY(byLabel && byLabel->next());
        const QString free = byLabel->getString("FREE");
        QCOMPARE(free.isNull() ? QString("-") : free, expected.section('|', 0, 0));
    }

    // The index of a primary key or unique constraint bears the constraint's name everywhere the
    // dictionary, the DDL and the plan show it; an index made on its own keeps its name.
    void keyIndexesTakeTheConstraintName() {
        auto connection = connectAsUser();
        QVERIFY(connection);
        const QStringList keys =
            rowsOf(*connection, "SELECT constraint_name FROM information_schema.table_constraints "
                                "WHERE table_name = 'KEYS' AND constraint_type = 'PRIMARY KEY'");
        QCOMPARE(keys.size(), 1);
        const QString primary = keys.first();
        QVERIFY2(!primary.startsWith("PRIMARY_KEY"), qPrintable(primary));

        QCOMPARE(rowsOf(*connection,
                        "SELECT index_name, uniqueness FROM all_indexes WHERE table_name = 'KEYS' "
                        "ORDER BY index_name"),
                 (QStringList{primary + "|UNIQUE", "KEYS_CODE_UK|UNIQUE", "KEYS_NOTE|NONUNIQUE"}));
        QCOMPARE(rowsOf(*connection, "SELECT index_name FROM user_indexes WHERE table_name = 'NAMED'"),
                 QStringList{"NAMED_PK"});
        QCOMPARE(rowsOf(*connection, "SELECT index_name, column_name FROM all_ind_columns "
                                     "WHERE table_name = 'KEYS' ORDER BY index_name"),
                 (QStringList{primary + "|ID", "KEYS_CODE_UK|CODE", "KEYS_NOTE|NOTE"}));

        auto ddl = connection->query("SELECT DBMS_METADATA.GET_DDL('INDEX', ?) FROM dual", {primary});
        QVERIFY2(ddl && ddl->next(), qPrintable(connection->error().message));
        QCOMPARE(ddl->clobText(1).simplified(),
                 "CREATE UNIQUE INDEX \"APPUSER\".\"" + primary + "\" ON \"APPUSER\".\"KEYS\" (\"ID\")");

        QCOMPARE(connection->update("DELETE plan_table"), 0);
        QVERIFY(connection->query("EXPLAIN PLAN FOR SELECT note FROM keys WHERE id = 1"));
        QCOMPARE(rowsOf(*connection, "SELECT object_name FROM plan_table WHERE operation = 'INDEX'"),
                 QStringList{primary});
        QVERIFY(connection->rollback());
    }

    // What the server refuses comes with an ORA- code in its message; H2's own codes and texts
    // never show.
    void serverErrorsAreOracleStyle_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing table")
            << "SELECT * FROM nope" << 942 << "ORA-00942: table or view does not exist";
        QTest::newRow("division by zero")
            << "SELECT 1/0 FROM dual" << 1476 << "ORA-01476: divisor is equal to zero";
        QTest::newRow("number too large")
            << "INSERT INTO nums (id, whole) VALUES (99, 123456789012)" << 1438
            << "ORA-01438: value larger than specified precision allowed for this column";
        QTest::newRow("bad date") << "SELECT DATE '2020-13-45' FROM dual" << 1861
                                  << "ORA-01861: literal does not match format string";
        QTest::newRow("duplicate column")
            << "CREATE TABLE twice(a INT, a INT)" << 957 << "ORA-00957: duplicate column name";
        QTest::newRow("not grouped") << "SELECT id, COUNT(*) FROM nums" << 979
                                     << "ORA-00979: not a GROUP BY expression";
        QTest::newRow("nothing of its own")
            << "SELECT * FROM SYSTEM_RANGE(1, 10, 0)" << 600
            << "ORA-00600: internal error code, arguments: [90142], [Step size must not be zero]";
    }
    void serverErrorsAreOracleStyle() {
        QFETCH(QString, sql);
        QFETCH(int, code);
        QFETCH(QString, message);
        auto connection = connectAsUser();
        QVERIFY(connection);
        if (sql.startsWith("SELECT"))
            QVERIFY(!connection->query(sql));
        else
            QCOMPARE(connection->update(sql), -1);
        QCOMPARE(connection->error().code, code);
        QCOMPARE(connection->error().message.trimmed(), message);
    }

    // A call on a closed connection, statement or result set is refused with the driver's code for
    // that object.
    void closedObjects() {
        auto connection = connectAsUser();
        QVERIFY(connection);
        auto rows = connection->query("SELECT id FROM nums ORDER BY id");
        QVERIFY(rows && rows->close());
        QVERIFY(!rows->next());
        QCOMPARE(rows->error().code, 17010);
        auto statement = connection->createStatement();
        QVERIFY(statement && statement->close());
        QCOMPARE(statement->executeUpdate("DELETE FROM work"), -1);
        QCOMPARE(statement->error().code, 17009);
        QVERIFY(connection->close());
        QVERIFY(!connection->query("SELECT 1 FROM dual"));
        QCOMPARE(connection->error().code, 17008);
        QCOMPARE(connection->error().message, QString("Closed Connection"));
    }

    // The database closed under an open session (the server shutting down): the session learns it
    // with Oracle's codes, and once the server is back a new connection works.
    void databaseClosedUnderTheSession() {
        auto connection = connectAsUser();
        QVERIFY(connection);
        QCOMPARE(rowsOf(*connection, "SELECT COUNT(*) FROM keys"), QStringList{"0"});
        QVERIFY2(mServer.runSql("SHUTDOWN"), qPrintable(mServer.errorText()));
        QVERIFY(!connection->query("SELECT COUNT(*) FROM keys"));
        const int first = connection->error().code;
        QVERIFY2(first == 1089 || first == 17410, qPrintable(connection->error().message));
        QVERIFY(!connection->query("SELECT COUNT(*) FROM keys"));
        QCOMPARE(connection->error().code, 17008);
        QCOMPARE(connection->error().message, QString("Closed Connection"));
        auto again = connectAsUser();
        QVERIFY2(again, qPrintable(mDriver->error().message));
        QCOMPARE(rowsOf(*again, "SELECT COUNT(*) FROM keys"), QStringList{"0"});
    }
};

VEMO_TEST_MAIN(TestOracleStandIn)
#include "tst_oraclestandin.moc"
