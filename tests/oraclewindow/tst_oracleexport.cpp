// An export of the grid an Oracle query filled: a binary value past the literal limit is written as
// the words the grid shows for it and counted, whether the rows crossed from Java in blocks or cell by
// cell; a text that reads the same words is a value like any other. A LOB read's grid is written as
// its LOBs' texts.
#include "MainControls.h"
#include "OracleSessionFixture.h"

#include "core/Vemo.h"
#include "core/mProgramInfo.h"
#include "mainwindow/SessionTask.h"
#include "mainwindow/mExport.h"
#include "platform/AppFolders.h"
#include "platform/JdbcRowBlocks.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace oracletest;

namespace {

const char* const kExtraSeed =
    "CREATE TABLE APPUSER.BIN(ID INT, BL BLOB, T VARCHAR2(40));\n"
    "INSERT INTO APPUSER.BIN VALUES (1, X'DEADBEEF', 'Value Too Large to Show ...'), "
    "(2, X'00', 'x');\n";

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no file");
}

// What a file of the kind holds before its rows.
QByteArray fileHead(const QString& kind, const QByteArray& headings) {
    if (kind != "XLS")
        return {};
    return "Output from Vemo by Dravimo Version: " + mProgramInfo::GETpProgramVersion().toUtf8() + "\r\r" +
           headings;
}

// Rows written with "|" for the separator, in the file of the kind.
QByteArray inFile(const QString& kind, QByteArray rows) {
    return rows.replace('|', kind == "CSV" ? ',' : '\t');
}

} // namespace

class TestOracleExport : public QObject {
    Q_OBJECT

    Fixture mFixture;
    QString mHelperJar;
    QTemporaryDir mOut;

    // Exports the grid as the kind and returns the file's bytes.
    QByteArray exported(const QString& kind) {
        const QString target = mOut.filePath("exported");
        QFile::remove(target);
        mFixture.sandbox.dialogs.saveAnswers << target;
        mExport::sExportChoice(kind);
        if (!QTest::qWaitFor([] { return !mExport::fIsBusy(); }, 60000))
            return "still writing";
        return readFile(target);
    }

    // Puts the helper jar into the program folder or takes it away; the connect loads the driver,
    // and with it the helper, again.
    void connectWithHelper(bool withHelper) {
        const QString jar = platform::programFile(platform::JdbcRowBlocks::kJarName);
        QFile::remove(jar);
        if (withHelper)
            QFile::copy(mHelperJar, jar);
        mFixture.reset();
        mFixture.setGoodLogon();
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
    }

  private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(mFixture.start(error), qPrintable(error));
        QVERIFY2(mFixture.server.runSql(kExtraSeed), qPrintable(mFixture.server.errorText()));
        mHelperJar = mFixture.sandbox.dataFile("helper.jar");
        QVERIFY(QFile::copy(platform::programFile(platform::JdbcRowBlocks::kJarName), mHelperJar));
    }

    void valuesCutAreCounted_data() {
        QTest::addColumn<bool>("withHelper");
        QTest::addColumn<QString>("kind");
        for (const bool withHelper : {true, false}) {
            for (const QString kind : {"CSV", "XLS"})
                QTest::addRow("%s, %s", withHelper ? "in blocks" : "cell by cell", qPrintable(kind))
                    << withHelper << kind;
        }
    }
    void valuesCutAreCounted() {
        QFETCH(bool, withHelper);
        QFETCH(QString, kind);
        platform::JdbcResultSet::setMaxLiteralBytes(2);
        const auto restore = qScopeGuard([] { platform::JdbcResultSet::setMaxLiteralBytes(0); });
        connectWithHelper(withHelper);
        QCOMPARE(platform::JdbcRowBlocks::current() != nullptr, withHelper);
        wMain* w = wMain::instance();
        ui(w).edtQuery()->setPlainText("SELECT id, bl, t FROM bin ORDER BY id");
        mCodeBaseStd_Oracle::sExecute0Controller(false);
        QVERIFY(testsupport::waitForWork());
        const QString words = platform::JdbcResultSet::kTooLargeToShow;
        QCOMPARE(rows(ui(w).lstResults()), (QStringList{"1|1|" + words + "|" + words, "2|2|X'00'|x"}));

        const QByteArray lines = "1|" + words.toUtf8() + "|" + words.toUtf8() + "|\r2|X'00'|x|\r";
        QCOMPARE(exported(kind), fileHead(kind, "ID\tBL\tT\t\r") + inFile(kind, lines));
        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList{mExport::fTooLargeText(1)});
    }

    // A LOB read's rows are written as the texts the Text tab shows (trimmed, as it shows them), each
    // in the one column, quoted where it holds line ends or quotes; a NULL has no text. Not the grid's
    // words that point to the Text tab.
    void lobTextsAreExported_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QByteArray>("lines"); // "|" for the separator; empty: the Text tab's text alone
        for (const QString kind : {"CSV", "TAB", "XLS"}) {
            QTest::addRow("%s, a table's DDL", qPrintable(kind))
                << kind << "SELECT DBMS_METADATA.GET_DDL('TABLE', 'EMP') FROM DUAL" << QByteArray();
            QTest::addRow("%s, rows with a NULL", qPrintable(kind))
                << kind << "SELECT note FROM emp ORDER BY id" << QByteArray("first note|\r|\rthird|\r");
        }
    }
    void lobTextsAreExported() {
        QFETCH(QString, kind);
        QFETCH(QString, statement);
        QFETCH(QByteArray, lines);
        connectWithHelper(true);
        wMain* w = wMain::instance();
        mCodeBaseStd_Oracle::sExecute3Lob(SessionTask::fBegin(), statement);
        QVERIFY(testsupport::waitForWork());
        const QStringList shown = rows(ui(w).lstResults());
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.first() == "See Text Tab for Results ...", qPrintable(shown.first()));
        if (lines.isEmpty()) {
            const QString ddl = ui(w).edtResultsText()->toPlainText();
            QVERIFY2(ddl.startsWith("CREATE TABLE \"APPUSER\".\"EMP\"") && ddl.contains('\n'),
                     qPrintable(ddl));
            lines = '"' + ddl.toUtf8().replace('"', "\"\"") + "\"|\r";
        }
        QCOMPARE(exported(kind), fileHead(kind, "Result\t\r") + inFile(kind, lines));
        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList());
    }
};

VEMO_TEST_MAIN(TestOracleExport)
#include "tst_oracleexport.moc"
