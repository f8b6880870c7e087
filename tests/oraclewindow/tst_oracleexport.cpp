// An export of the grid an Oracle query filled: a binary value past the literal limit is written as
// the words the grid shows for it and counted, whether the rows crossed from Java in blocks or cell by
// cell; a text that reads the same words is a value like any other.
#include "MainControls.h"
#include "OracleSessionFixture.h"

#include "core/Vemo.h"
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

} // namespace

class TestOracleExport : public QObject {
    Q_OBJECT

    Fixture mFixture;
    QString mHelperJar;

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

        QTemporaryDir out;
        const QString target = out.filePath("cut");
        mFixture.sandbox.dialogs.saveAnswers << target;
        mExport::sExportChoice(kind);
        QVERIFY(QTest::qWaitFor([] { return !mExport::fIsBusy(); }, 60000));
        const QByteArray lines = "1," + words.toUtf8() + "," + words.toUtf8() + ",\r2,X'00',x,\r";
        if (kind == "XLS")
            QVERIFY2(readFile(target).endsWith("ID\tBL\tT\t\r" + QByteArray(lines).replace(',', '\t')),
                     readFile(target).constData());
        else
            QCOMPARE(readFile(target), lines);
        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList{mExport::fTooLargeText(1)});
    }
};

VEMO_TEST_MAIN(TestOracleExport)
#include "tst_oracleexport.moc"
