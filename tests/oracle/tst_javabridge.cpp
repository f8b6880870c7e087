// The Java bridge against the test Oracle server: a real JVM, the test driver jar and an H2 server
// over TCP on loopback.
#include "JdbcFixture.h"

#include "core/Vemo.h"
#include "platform/JavaVm.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "platform/JdbcResultSet.h"
#include "platform/JdbcStatement.h"

#include <QFile>

#include <thread>

using platform::JavaError;
using platform::JdbcConnection;
using platform::JdbcDriver;
using Kind = platform::JavaError::Kind;

namespace {

// The seed gives schema APPUSER one of each object kind the catalogue lists read: a table with a
// primary key, an index, a sequence starting at 10, a view, and a trigger calling a Java class. It
// also adds three rows: one with a doubled quote stored as a single one, one with NULLs, and one
// with a non-ASCII name. A second schema, OTHER, holds a table that the user's own lists must
// leave out.
const char* const kSeed = R"(
CREATE TABLE APPUSER.EMP(ID INT PRIMARY KEY, NAME VARCHAR2(40) NOT NULL, SAL NUMBER(10,2), NOTE CLOB);
CREATE INDEX APPUSER.EMP_NAME ON APPUSER.EMP(NAME);
CREATE SEQUENCE APPUSER.EMP_SEQ START WITH 10;
CREATE VIEW APPUSER.EMP_V AS SELECT ID, NAME FROM APPUSER.EMP;
CREATE TRIGGER APPUSER.EMP_TRG BEFORE INSERT ON APPUSER.EMP FOR EACH ROW CALL "vemotest.oracle.NoOpTrigger";
INSERT INTO APPUSER.EMP VALUES (1, 'Ann', 1000.5, 'first note');
INSERT INTO APPUSER.EMP VALUES (2, 'O''Brien', NULL, NULL);
INSERT INTO APPUSER.EMP VALUES (3, 'Zoë "Z"', 20, NULL);
CREATE SCHEMA OTHER;
CREATE TABLE OTHER.DEPT(ID INT PRIMARY KEY);
)";

// simplified() trims the text and collapses each run of whitespace into one space. The generated
// DDL's line breaks and indentation therefore compare as single spaces.
QString bodyOf(const QString& ddl) {
    return ddl.simplified();
}

} // namespace

// One server and one driver, from the fixture, serve every test function of this class. Tests that
// change data must therefore put it back.
class TestJavaBridge : public QObject, oracletest::JdbcFixture {
    Q_OBJECT

    // Every value of a one-column query, in order.
    static QStringList column(JdbcConnection& connection, const QString& sql, const QStringList& binds = {}) {
        QStringList values;
        // A failed query returns null, so the loop does not run and the list comes back empty. The
        // cause is left in the connection's error.
        auto rows = connection.query(sql, binds);
        while (rows && rows->next())
            values << rows->getString(1);
        return values;
    }

  private Q_SLOTS:
    void initTestCase() {
        // initTestCase runs once before every other function. A failed start stops the whole run
        // with the reason as the message.
        const QString failure = startJdbc(kSeed);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(platform::JavaVm::running());
    }

    void findJar_data() {
        QTest::addColumn<bool>("inData");
        QTest::addColumn<bool>("inProgram");
        QTest::addColumn<QString>("found");
        // With the jar in both folders the data folder wins; with neither, findJar returns an
        // empty path.
        QTest::newRow("data folder first") << true << true << "data";
        QTest::newRow("program folder") << false << true << "program";
        QTest::newRow("neither") << false << false << "";
    }
    void findJar() {
        QFETCH(bool, inData);
        QFETCH(bool, inProgram);
        QFETCH(QString, found);
        // A fresh sandbox per row, so each row sees only the jars it installs itself.
        testsupport::Sandbox sandbox;
        if (inData)
            testsupport::OracleStandIn::installDriverJar(sandbox.dataFolder());
        if (inProgram)
            testsupport::OracleStandIn::installDriverJar(sandbox.programFolder());
        const QString jar = JdbcDriver::findJar("ojdbc5.jar");
        if (found.isEmpty())
            QVERIFY(jar.isEmpty());
        else
            QCOMPARE(jar, (found == "data" ? sandbox.dataFolder() : sandbox.programFolder()) + "/ojdbc5.jar");
    }

    void badJar_data() {
        QTest::addColumn<QString>("jar");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("kind");
        // Each row gives a jar path, a class name and the error kind load must report. An empty
        // path counts as a missing jar. A class that exists in the jar but is no driver is
        // reported like an absent one.
        QTest::newRow("missing") << mSandbox.dataFile("none.jar") << kDriverClass << int(Kind::JarMissing);
        QTest::newRow("no path") << QString() << kDriverClass << int(Kind::JarMissing);
        QTest::newRow("corrupt") << mSandbox.dataFile("corrupt.jar") << kDriverClass
                                 << int(Kind::JarUnreadable);
        QTest::newRow("without the driver") << testsupport::OracleStandIn::jarWithoutDriver() << kDriverClass
                                            << int(Kind::DriverClassMissing);
        QTest::newRow("class that is no driver")
            << testsupport::OracleStandIn::driverJar() << "vemotest.oracle.NoOpTrigger"
            << int(Kind::DriverClassMissing);
    }
    void badJar() {
        QFETCH(QString, jar);
        QFETCH(QString, className);
        QFETCH(int, kind);
        // The corrupt file's path is computed in the data function, but the file is written here
        // before the load. Its contents are not a readable jar.
        mSandbox.writeDataFile("corrupt.jar", QByteArray("PK\x03\x04 this is not a zip file"));
        JavaError error;
        QVERIFY(!JdbcDriver::load(jar, className, error));
        QCOMPARE(int(error.kind), kind);
        QVERIFY(!error.message.isEmpty());
    }

    // A jar replaced at the same path is read afresh, not from the loader of the old file.
    void replacedJarIsReadAgain() {
        testsupport::Sandbox sandbox;
        const QString jar = sandbox.dataFile("ojdbc5.jar");
        QVERIFY(QFile::copy(testsupport::OracleStandIn::driverJar(), jar));
        JavaError error;
        QVERIFY(JdbcDriver::load(jar, kDriverClass, error));
        // The old file is removed first because QFile::copy does not overwrite an existing target.
        QFile::remove(jar);
        QVERIFY(QFile::copy(testsupport::OracleStandIn::jarWithoutDriver(), jar));
        QVERIFY(!JdbcDriver::load(jar, kDriverClass, error));
        QCOMPARE(error.kind, Kind::DriverClassMissing);
    }

    void connectFailures_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        // The good base URL points at the running server's port, so only the named part of each
        // row differs.
        const QString good = QString("jdbc:oracle:thin:@//127.0.0.1:%1/").arg(mServer.port());
        QTest::newRow("wrong password") << good + "VEMO"
                                        << "wrong" << int(Kind::JavaException) << 1017;
        QTest::newRow("unknown database")
            << good + "NOSUCHDB" << QString(testsupport::OracleStandIn::kPassword) << int(Kind::JavaException)
            << 12514;
        QTest::newRow("port not a number")
            << "jdbc:oracle:thin:@//127.0.0.1:port/VEMO" << QString(testsupport::OracleStandIn::kPassword)
            << int(Kind::JavaException) << 17067;
        QTest::newRow("name with a quote and a colon")
            << good + "VE'MO;IFEXISTS=FALSE" << QString(testsupport::OracleStandIn::kPassword)
            << int(Kind::JavaException) << 17067;
        QTest::newRow("another driver's URL")
            << "jdbc:other://127.0.0.1/VEMO" << QString(testsupport::OracleStandIn::kPassword)
            << int(Kind::UrlNotAccepted) << 0;
    }
    void connectFailures() {
        QFETCH(QString, url);
        QFETCH(QString, password);
        QFETCH(int, kind);
        QFETCH(int, code);
        // The driver keeps the error of its last connect, which the following checks read.
        QVERIFY(!mDriver->connect(url, testsupport::OracleStandIn::kUser, password));
        QCOMPARE(int(mDriver->error().kind), kind);
        QCOMPARE(mDriver->error().code, code);
        QVERIFY(!mDriver->error().message.isEmpty());
    }

    // What the catalogue lists read, with both fetch choices, and a query with bound names.
    void catalogueQueries_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("binds");
        QTest::addColumn<QStringList>("expected");
        // The stand-in names the H2 it runs on in its first banner line.
        QTest::newRow("version") << "SELECT banner FROM v$version" << QStringList()
                                 << QStringList{"Vemo test database on H2 @H2VERSION",
                                                "Oracle compatibility mode"};
        QTest::newRow("user tables") << "SELECT table_name FROM user_tables ORDER BY table_name"
                                     << QStringList() << QStringList{"EMP"};
        QTest::newRow("all views") << "SELECT view_name FROM all_views ORDER BY view_name" << QStringList()
                                   << QStringList{"EMP_V"};
        QTest::newRow("user sequences") << "SELECT sequence_name FROM user_sequences ORDER BY sequence_name"
                                        << QStringList() << QStringList{"EMP_SEQ"};
        QTest::newRow("all triggers") << "SELECT trigger_name FROM all_triggers ORDER BY trigger_name DESC"
                                      << QStringList() << QStringList{"EMP_TRG"};
        QTest::newRow("columns by bound name")
            << "SELECT column_name AS Name FROM all_tab_columns WHERE table_name = ? ORDER BY column_id"
            << QStringList{"EMP"} << QStringList{"ID", "NAME", "SAL", "NOTE"};
        QTest::newRow("indexes by bound name")
            << "SELECT index_name AS Name, index_type AS IType FROM all_indexes WHERE table_name = ? ORDER "
               "BY IType,Name"
            << QStringList{"EMP"} << QStringList{"CONSTRAINT_1", "EMP_NAME"};
        QTest::newRow("name with quotes bound")
            << "SELECT id FROM emp WHERE name = ?" << QStringList{"O'Brien"} << QStringList{"2"};
        QTest::newRow("non-ASCII name bound")
            << "SELECT id FROM emp WHERE name = ?" << QStringList{"Zoë \"Z\""} << QStringList{"3"};
        // Ordered by name and then type: CONSTRAINT_1 INDEX, EMP TABLE, EMP_NAME INDEX, EMP_SEQ
        // SEQUENCE, EMP_TRG TRIGGER, EMP_V VIEW. The OTHER schema's table is absent.
        QTest::newRow("objects") << "SELECT object_type FROM user_objects ORDER BY object_name, object_type"
                                 << QStringList()
                                 << QStringList{"INDEX", "TABLE", "INDEX", "SEQUENCE", "TRIGGER", "VIEW"};
    }
    void catalogueQueries() {
        QFETCH(QString, sql);
        QFETCH(QStringList, binds);
        QFETCH(QStringList, expected);
        auto connection = connectAsUser();
        QVERIFY2(connection, qPrintable(mDriver->error().message));
        // The placeholder is replaced with the version the server reports. value(0) yields an
        // empty string if that query returned no row.
        expected.replaceInStrings("@H2VERSION", column(*connection, "SELECT H2VERSION() FROM dual").value(0));
        QCOMPARE(column(*connection, sql, binds), expected);
        QVERIFY2(!connection->error(), qPrintable(connection->error().message));
    }

    // The rows of a column-detail query, read by label and by index, with metadata and NULLs, once
    // from the front: a fresh result set stands before its first row.
    void resultSetReading() {
        auto connection = connectAsUser();
        QVERIFY(connection);
        auto rows =
            connection->query("SELECT column_name AS Name, data_type AS DType, data_precision AS Prec, "
                              "data_scale AS Scale, nullable AS Nulls FROM all_tab_columns WHERE "
                              "table_name = ? ORDER BY column_id",
                              {"EMP"});
        QVERIFY2(rows, qPrintable(connection->error().message));
        QCOMPARE(rows->columnCount(), 5);
        // Column indexes start at 1. The unquoted alias DType comes back upper-cased, and an index
        // past the fifth column gives an empty name.
        QCOMPARE(rows->columnName(2), QString("DTYPE"));
        QCOMPARE(rows->columnTypeName(3), QString("INTEGER"));
        QCOMPARE(rows->columnName(9), QString());
        // findColumn ignores case, as "nulls" finds column 5; an unknown name gives 0.
        QCOMPARE(rows->findColumn("nulls"), 5);
        QStringList seen;
        while (rows->next()) {
            const QString prec = rows->getString("Prec");
            // A NULL precision prints as "-", while a NULL scale prints as empty. For example, SAL
            // NUMBER(10,2) nullable gives "SAL|NUMBER|10|2|Y", and ID gives "ID|NUMBER|-|0|N".
            seen << rows->getString(1) + "|" + rows->getString("dtype") + "|" + (prec.isNull() ? "-" : prec) +
                        "|" + rows->getString(4) + "|" + rows->getString(5);
        }
        QVERIFY(!rows->error());
        QCOMPARE(seen, (QStringList{"ID|NUMBER|-|0|N", "NAME|VARCHAR2|-||N", "SAL|NUMBER|10|2|Y",
                                    "NOTE|CLOB|-||Y"}));
        // After next() has returned false, any read fails and the result set records the driver's
        // error.
        QVERIFY(rows->getString(1).isNull()); // past the last row: the driver refuses
        QCOMPARE(rows->error().kind, Kind::JavaException);
        QVERIFY(rows->getString("no_such_column").isNull());
        QCOMPARE(rows->findColumn("no_such_column"), 0);
    }

    void clobAndNull() {
        auto connection = connectAsUser();
        QVERIFY(connection);
        auto rows = connection->query("SELECT note FROM emp ORDER BY id");
        QVERIFY(rows);
        QVERIFY(rows->next());
        QCOMPARE(rows->clobText(1), QString("first note"));
        QVERIFY(!rows->wasNull());
        QVERIFY(rows->next());
        // Row 2's NULL note comes back as a null string, and wasNull() reports it.
        QVERIFY(rows->clobText(1).isNull());
        QVERIFY(rows->wasNull());
        QVERIFY(!rows->error());

        auto number = connection->query("SELECT DBMS_RANDOM.VALUE FROM dual");
        QVERIFY2(number, qPrintable(connection->error().message));
        QVERIFY(number->next());
        // Reading a numeric column as a CLOB fails with code 17004 and returns null. The same row
        // can still be read as a string right after.
        QVERIFY(number->clobText(1).isNull());
        QCOMPARE(number->error().code, 17004);
        const double value = number->getString(1).toDouble();
        QVERIFY(value >= 0 && value < 1);
    }

    void metadataDdl_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ddl");
        QTest::newRow("table")
            << "TABLE"
            << "EMP"
            << "CREATE TABLE \"APPUSER\".\"EMP\" (\"ID\" NUMBER NOT NULL ENABLE, \"NAME\" "
               "VARCHAR2(40) NOT NULL ENABLE, \"SAL\" NUMBER(10,2), \"NOTE\" CLOB, PRIMARY KEY "
               "(\"ID\") )";
        QTest::newRow("index") << "INDEX"
                               << "EMP_NAME"
                               << "CREATE INDEX \"APPUSER\".\"EMP_NAME\" ON \"APPUSER\".\"EMP\" (\"NAME\")";
        QTest::newRow("sequence")
            << "SEQUENCE"
            << "EMP_SEQ"
            << "CREATE SEQUENCE \"APPUSER\".\"EMP_SEQ\" MINVALUE 1 MAXVALUE "
               "9223372036854775807 INCREMENT BY 1 START WITH 10 CACHE 32 NOORDER NOCYCLE";
        QTest::newRow("view")
            << "VIEW"
            << "EMP_V"
            << "CREATE OR REPLACE FORCE VIEW \"APPUSER\".\"EMP_V\" (\"ID\", \"NAME\") AS SELECT "
               "\"ID\", \"NAME\" FROM \"APPUSER\".\"EMP\"";
        QTest::newRow("trigger") << "TRIGGER"
                                 << "EMP_TRG"
                                 << "CREATE OR REPLACE TRIGGER \"APPUSER\".\"EMP_TRG\" BEFORE INSERT ON "
                                    "\"APPUSER\".\"EMP\" FOR EACH ROW CALL \"vemotest.oracle.NoOpTrigger\"";
    }
    void metadataDdl() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, ddl);
        auto connection = connectAsUser();
        QVERIFY(connection);
        // The object kind and name are bound as the two parameters of the DDL function.
        auto rows = connection->query("SELECT DBMS_METADATA.GET_DDL(?, ?) FROM dual", {kind, name});
        QVERIFY2(rows, qPrintable(connection->error().message));
        QCOMPARE(rows->columnTypeName(1), QString("CHARACTER LARGE OBJECT"));
        QVERIFY(rows->next());
        const QString text = rows->clobText(1);
        // The raw text starts with a newline and two spaces before CREATE. Only after simplifying
        // does it match the expected single-line form.
        QVERIFY(text.startsWith("\n  CREATE"));
        QCOMPARE(bodyOf(text), ddl);
    }

    void serverErrors_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing table")
            << "SELECT * FROM no_such_table" << 942 << "ORA-00942: table or view does not exist";
        QTest::newRow("missing column")
            << "SELECT no_such_column FROM emp" << 904 << "ORA-00904: invalid identifier";
        QTest::newRow("DDL of a missing object")
            << "SELECT DBMS_METADATA.GET_DDL('TABLE','NOPE') FROM dual" << 31603
            << "ORA-31603: object \"NOPE\" of type TABLE not found in schema \"APPUSER\"";
        QTest::newRow("explain of a missing table") << "EXPLAIN PLAN FOR SELECT * FROM no_such_table" << 942
                                                    << "ORA-00942: table or view does not exist";
    }
    void serverErrors() {
        QFETCH(QString, sql);
        QFETCH(int, code);
        QFETCH(QString, message);
        auto connection = connectAsUser();
        QVERIFY(connection);
        QVERIFY(!connection->query(sql));
        QCOMPARE(connection->error().kind, Kind::JavaException);
        QCOMPARE(connection->error().code, code);
        // The message is trimmed before comparing, so surrounding whitespace from the driver does
        // not matter.
        QCOMPARE(connection->error().message.trimmed(), message);
    }

    // EXPLAIN PLAN fills plan_table inside the open transaction; the plan query reads it as a tree.
    void explainPlan() {
        auto connection = connectAsUser();
        QVERIFY(connection);
        // Zero deleted rows confirms that plan_table starts empty in this session.
        QCOMPARE(connection->update("DELETE plan_table"), 0);
        auto explain = connection->query("EXPLAIN PLAN FOR SELECT name FROM emp WHERE id = 1");
        QVERIFY2(explain, qPrintable(connection->error().message));
        // EXPLAIN PLAN yields a result set without rows.
        QVERIFY(!explain->next());
        // lpad of level-1 spaces indents each plan step by its depth: no space at level 1, one at
        // level 2, two at level 3, as the expected lines show.
        auto plan = connection->query(
            "select substr (lpad(' ', level-1) || operation || ' (' || options || ')',1,30 ) \"Operation\", "
            "object_name  \"Object\" from plan_table start with id = 0 connect by prior id=parent_id");
        QVERIFY2(plan, qPrintable(connection->error().message));
        QCOMPARE(plan->columnName(1), QString("Operation"));
        QCOMPARE(plan->columnName(2), QString("Object"));
        QStringList lines;
        while (plan->next())
            lines << plan->getString(1) + "|" + plan->getString(2);
        QCOMPARE(lines, (QStringList{"SELECT STATEMENT ()|", " TABLE ACCESS (BY INDEX ROWID)|EMP",
                                     "  INDEX (UNIQUE SCAN)|CONSTRAINT_1"}));
        QVERIFY(connection->rollback());
        // After the rollback the plan rows are gone, which shows they lived only inside the
        // transaction.
        QCOMPARE(column(*connection, "SELECT COUNT(*) FROM plan_table"), QStringList{"0"});
    }

    // With automatic commit off, a change is seen by another session only after commit.
    void transactions() {
        auto writer = connectAsUser();
        auto reader = connectAsUser();
        QVERIFY(writer && reader);
        QVERIFY(!writer->autoCommit());
        const QString count = "SELECT COUNT(*) FROM emp WHERE id = 50";
        QCOMPARE(writer->update("INSERT INTO emp (id, name) VALUES (50, ?)", {"x"}), 1);
        // Before the commit, the second session still sees no row.
        QCOMPARE(column(*reader, count), QStringList{"0"});
        QVERIFY(writer->rollback());
        // Rollback also removes the insert from the writer's own view.
        QCOMPARE(column(*writer, count), QStringList{"0"});
        QCOMPARE(writer->update("INSERT INTO emp (id, name) VALUES (50, ?)", {"x"}), 1);
        QVERIFY(writer->commit());
        QCOMPARE(column(*reader, count), QStringList{"1"});
        // The row is deleted and committed so the shared server's data stays as seeded for later
        // tests.
        QCOMPARE(writer->update("DELETE FROM emp WHERE id = 50"), 1);
        QVERIFY(writer->commit());
    }

    // A plain statement runs texts; a prepared one its own text with its binds; mixing them is refused.
    void statements() {
        auto connection = connectAsUser();
        QVERIFY(connection);
        auto plain = connection->createStatement();
        QVERIFY(plain);
        QVERIFY(plain->execute("SELECT name FROM emp WHERE id = 1"));
        auto rows = plain->resultSet();
        QVERIFY(rows && rows->next());
        QCOMPARE(rows->getString(1), QString("Ann"));
        // A plain statement has no parameters, so binding one is refused.
        QVERIFY(!plain->setString(1, "x"));
        // Setting sal to itself still counts as one updated row. A failing update returns -1 and
        // leaves the server's code in the statement's error.
        QCOMPARE(plain->executeUpdate("UPDATE emp SET sal = sal WHERE id = 1"), 1);
        QCOMPARE(plain->executeUpdate("UPDATE emp SET no_such = 1"), -1);
        QCOMPARE(plain->error().code, 904);

        auto prepared = connection->prepareStatement("SELECT COUNT(*) FROM emp WHERE name = ? OR name = ?");
        QVERIFY(prepared);
        QVERIFY(prepared->setString(1, "Ann"));
        // A null QString binds as SQL NULL, and name = NULL is never true, so only Ann is counted.
        QVERIFY(prepared->setString(2, QString())); // NULL matches nothing
        auto count = prepared->executeQuery();
        QVERIFY(count && count->next());
        QCOMPARE(count->getString(1), QString("1"));
        // A prepared statement refuses to run any text but its own, and refuses a bind index
        // beyond its two placeholders.
        QVERIFY(!prepared->executeQuery("SELECT 1 FROM dual"));
        QVERIFY(!prepared->setString(3, "too many"));
        QCOMPARE(prepared->error().kind, Kind::JavaException);
    }

    // The result set keeps its statement, and the statement its connection, alive; the statement
    // goes (and is closed) with its last result set.
    void lifetimes() {
        std::weak_ptr<platform::JdbcStatement> statement;
        std::weak_ptr<JdbcConnection> connection;
        std::unique_ptr<platform::JdbcResultSet> rows;
        {
            auto c = connectAsUser();
            QVERIFY(c);
            connection = c;
            rows = c->query("SELECT id FROM emp ORDER BY id");
            QVERIFY(rows);
            // The shared connection pointer goes out of scope at the end of this block. Only the
            // result set's chain keeps the connection and statement alive.
            statement = rows->statement();
        }
        QVERIFY(!statement.expired());
        QVERIFY(!connection.expired());
        QVERIFY(rows->next());
        QCOMPARE(rows->getString(1), QString("1"));
        // Releasing the last result set frees the statement, and with it the connection.
        rows.reset();
        QVERIFY(statement.expired());
        QVERIFY(connection.expired());
    }

    // After close the connection object stays; the driver refuses what is asked of it.
    void closedConnection() {
        auto connection = connectAsUser();
        QVERIFY(connection);
        QVERIFY(!connection->isClosed());
        QVERIFY(connection->close());
        QVERIFY(connection->isClosed());
        QVERIFY(!connection->query("SELECT 1 FROM dual"));
        QCOMPARE(connection->error().kind, Kind::JavaException);
        // After close, a query fails with code 17008, while the connection object itself stays
        // usable for the checks.
        QCOMPARE(connection->error().code, 17008);
    }

    // A thread other than the GUI thread is attached for its calls.
    void otherThread() {
        auto connection = connectAsUser();
        QVERIFY(connection);
        QStringList names;
        // A plain std::thread, not a Qt thread, runs the query. The list is captured by reference
        // and read only after join.
        std::thread worker([&] { names = column(*connection, "SELECT name FROM emp ORDER BY id"); });
        worker.join();
        QCOMPARE(names, (QStringList{"Ann", "O'Brien", "Zoë \"Z\""}));
    }

    // Many rows read one after the other: every row arrives, in order.
    void manyRows() {
        auto connection = connectAsUser();
        QVERIFY(connection);
        auto rows = connection->query("SELECT X, 'row ' || X FROM SYSTEM_RANGE(1, 20000)");
        QVERIFY2(rows, qPrintable(connection->error().message));
        int n = 0;
        bool inOrder = true;
        while (rows->next())
            inOrder = inOrder && rows->getString(2) == "row " + QString::number(++n);
        QVERIFY(!rows->error());
        QCOMPARE(n, 20000);
        QVERIFY(inOrder);
    }

    // A server that goes away: rows still to be fetched and the next query fail as a connection
    // lost after it was made; a new connect fails as one that could not be made.
    void serverDown() {
        // A separate, unseeded server is used, so stopping it leaves the shared one running for
        // the other tests. Its user owns no tables, hence the count of 0.
        testsupport::OracleStandIn server;
        QVERIFY2(server.start(), qPrintable(server.errorText()));
        auto connection = mDriver->connect(server.url(), testsupport::OracleStandIn::kUser,
                                           testsupport::OracleStandIn::kPassword);
        QVERIFY(connection);
        QCOMPARE(column(*connection, "SELECT COUNT(*) FROM user_tables"), QStringList{"0"});
        // The query reads far more rows than a single fetch brings, so rows remain on the server
        // when it stops.
        auto rows = connection->createStatement()->executeQuery("SELECT X FROM SYSTEM_RANGE(1, 100000)");
        QVERIFY(rows && rows->next());
        server.stop();
        int read = 1;
        while (rows->next())
            ++read;
        // Rows fetched before the stop can still be read, so only a shortfall is required, not an
        // exact count.
        QVERIFY(read < 100000);
        QCOMPARE(rows->error().code, 17410);
        QVERIFY(!connection->query("SELECT COUNT(*) FROM user_tables"));
        QCOMPARE(connection->error().code, 17410);
        // The stopped server's URL is reused, so this connect fails with code 17002 instead of the
        // 17410 of a connection lost after it was made.
        QVERIFY(!mDriver->connect(server.url(), testsupport::OracleStandIn::kUser,
                                  testsupport::OracleStandIn::kPassword));
        QCOMPARE(mDriver->error().kind, Kind::JavaException);
        QCOMPARE(mDriver->error().code, 17002);
    }
};

VEMO_TEST_MAIN(TestJavaBridge)
#include "tst_javabridge.moc"
