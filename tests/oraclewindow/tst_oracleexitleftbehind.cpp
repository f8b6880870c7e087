// The program's end with a connect left behind inside the Java runtime: the user presses Connect and
// closes the window a moment later, while the driver is still loading. The close leaves the connect
// behind, the window closes, and the program ends with exit code 0, its files written, however far
// the connect has got meanwhile.
//
// The program runs as a process of its own (this test program, started again as the program): its
// end is what is tested. The test driver's load goes on until the program's end has begun.
#include "MainControls.h"
#include "OracleSessionFixture.h"

#include "SpeechRecorder.h"
#include "TestSupport.h"
#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mStoredPasswords.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/wMain.h"
#include "platform/AppFolders.h"
#include "platform/LeftBehind.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

const char* const kAsProgram = "--as-program";
const QString kOracleKind = QStringLiteral("Oracle 9i/10g/11g");
const QString kLeftBehindLine = QStringLiteral("work left behind");
const QString kDialogLine = QStringLiteral("dialog: ");
// The driver's load goes on until this file is there.
const QString kReleaseFile = QStringLiteral("release-driver");
// A guard against a program that never ends, not a measure: the JVM's start under a sanitizer on a
// loaded machine takes its time.
constexpr int kProgramEndsWithinMs = 600000;

// What the program gets on its command line: its folders, the server, when to close.
struct ProgramArguments {
    QString programFolder;
    QString dataFolder;
    QString host;
    QString port;
    int closeAfterMs = 0;
    QString releaseFile;

    QStringList toList() const {
        return {QString::fromLatin1(kAsProgram), programFolder, dataFolder, host, port,
                QString::number(closeAfterMs),   releaseFile};
    }
    static ProgramArguments fromArgv(char** argv) {
        return {QString::fromLocal8Bit(argv[2]),         QString::fromLocal8Bit(argv[3]),
                QString::fromLocal8Bit(argv[4]),         QString::fromLocal8Bit(argv[5]),
                QString::fromLocal8Bit(argv[6]).toInt(), QString::fromLocal8Bit(argv[7])};
    }
};

// The program as main() runs it, with the user's Connect and close: the stored logon on the form,
// Connect pressed, the window closed a moment later. What it showed and whether work was left
// behind go to standard output; then it ends as the program does.
int runAsProgram(int argc, char** argv) {
    const ProgramArguments given = ProgramArguments::fromArgv(argv);
    Vemo app(argc, argv);
    platform::setProgramFolder(given.programFolder);
    platform::setDataFolder(given.dataFolder);
    // No real dialog, keyring or voice.
    testsupport::DialogRecorder dialogs;
    testsupport::MemoryCredentialStore keyring;
    testsupport::SpeechRecorder voice;
    app.SETpKeywordLoader(mSyntaxControl::LoadKeywordsFromFile);
    app.Event_Open();
    if (app.quitRequested())
        return app.quitCode();
    wMain* w = wMain::instance();
    w->show();
    w->SETpCurrentDBType(kOracleKind);
    oracletest::setLogon(given.host, given.port, testsupport::OracleStandIn::kDatabase,
                         testsupport::OracleStandIn::kUser, testsupport::OracleStandIn::kPassword);
    testsupport::press(ui(w).pilConnect());
    QTimer::singleShot(given.closeAfterMs, w, [w] { w->close(); });
    const int code = app.exec();
    mStoredPasswords::sReportNotStored();

    for (const QString& shown : dialogs.messages())
        std::printf("%s\n", qPrintable(kDialogLine + shown));
    if (platform::workLeftBehind())
        std::printf("%s\n", qPrintable(kLeftBehindLine));
    std::fflush(stdout);
    // The connect goes on from here, in the driver and after it, as the program ends.
    QFile release(given.releaseFile);
    if (!release.open(QIODevice::WriteOnly))
        return 2;
    release.close();
    platform::endIfWorkLeftBehind(code);
    return code;
}

} // namespace

class TestOracleExitLeftBehind : public QObject {
    Q_OBJECT

    testsupport::OracleStandIn mServer;

  private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(mServer.start(oracletest::kSeed), qPrintable(mServer.errorText()));
        mCodebaseStd::sSetFileNameConstants();
    }

    void closeDuringAConnectInsideJava_data() {
        QTest::addColumn<int>("closeAfterMs");
        QTest::newRow("0.1 s") << 100;
        QTest::newRow("0.25 s") << 250;
        QTest::newRow("0.4 s") << 400;
    }

    // The close leaves the connect behind inside the driver's load; the program ends with code 0 and
    // nothing shown, its window's placement written, however the connect goes on meanwhile.
    void closeDuringAConnectInsideJava() {
        QFETCH(int, closeAfterMs);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString programFolder = dir.filePath("program");
        const QString dataFolder = dir.filePath("data");
        QVERIFY(QDir().mkpath(programFolder + "/Resources"));
        QVERIFY(QDir().mkpath(dataFolder));
        const QString shipped = QCoreApplication::applicationDirPath();
        for (const QString name : {"Vemo_Keywords.r10", "Vemo_RowBlocks.jar"})
            QVERIFY(QFile::copy(shipped + "/" + name, programFolder + "/" + name));
        QVERIFY(testsupport::OracleStandIn::installDriverJar(programFolder));

        const ProgramArguments arguments{programFolder,  dataFolder,
                                         mServer.host(), QString::number(mServer.port()),
                                         closeAfterMs,   dir.filePath(kReleaseFile)};
        QProcess program;
        // What the program says on its error output (a sanitizer's report, say) goes to the test's.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VEMO_TEST_DRIVER_HOLD", arguments.releaseFile);
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), arguments.toList());
        QVERIFY(program.waitForStarted());
        QVERIFY(program.waitForFinished(kProgramEndsWithinMs));

        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QStringList said =
            QString::fromLocal8Bit(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(said, QStringList{kLeftBehindLine});
        QVERIFY(QFile::exists(dataFolder + "/" + mCodeBaseGlv::GETpScreenSettingsFileName()));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VEMO_UPDATE_BASE", "http://127.0.0.1:9");
    if (argc == 8 && qstrcmp(argv[1], kAsProgram) == 0)
        return runAsProgram(argc, argv);
    Vemo app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestOracleExitLeftBehind test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_oracleexitleftbehind.moc"
