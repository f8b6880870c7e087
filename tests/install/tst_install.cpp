// What cmake --install puts under a prefix: the program and its folder, the desktop entry that
// starts it, its icon in the icon theme's sizes and the AppStream metadata, checked by the
// desktop's own validators where they are installed.
#include "TestSupport.h"

#include "core/Vemo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

class TestInstall : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void programAndItsFolder_data();
    void programAndItsFolder();
    void desktopEntryStartsTheProgram();
    void iconInEveryStandardSize_data();
    void iconInEveryStandardSize();
    void metadataNamesTheEntry();
    void desktopEntryValidates();
    void metadataValidates();
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void startsWhereNoDisplayIsNeeded_data();
    void startsWhereNoDisplayIsNeeded();
    void removalStepsLeaveNoFile();

  private:
    QString installed(const QString& path) const { return QDir(mPrefix).filePath(path); }
    QTemporaryDir mDir;
    QString mPrefix;
};

namespace {
const QString kAppId = QStringLiteral("org.vemo_db.Vemo");

struct Run {
    int exitCode = -1;
    QString output;
};

Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// The entry's keys of its [Desktop Entry] group, read as the desktop reads them.
QString desktopValue(const QString& file, const QString& key) {
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inGroup = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith('['))
            inGroup = line == "[Desktop Entry]";
        else if (inGroup && line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return {};
}
} // namespace

void TestInstall::initTestCase() {
    QVERIFY(mDir.isValid());
    mPrefix = mDir.filePath("prefix with space");
    const Run install = run(VEMO_CMAKE_COMMAND, {"--install", VEMO_BUILD_DIR, "--prefix", mPrefix});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    // This install's list, whatever another install from the same build writes there later.
    QVERIFY(QFile::copy(QDir(VEMO_BUILD_DIR).filePath("install_manifest.txt"),
                        mDir.filePath("install_manifest.txt")));
}

void TestInstall::programAndItsFolder_data() {
    QTest::addColumn<QString>("path");
    for (const QString path : {"bin/vemo", "share/vemo/Vemo_Keywords.r10", "share/vemo/Resources/help.png",
                               "share/vemo/Resources/speaker.png", "share/vemo/Resources/printerMask.png",
                               "share/vemo/Resources/pop-norm-left.jpg", "share/vemo/Vemo_RowBlocks.jar"})
        QTest::newRow(qPrintable(path)) << path;
}

void TestInstall::programAndItsFolder() {
    QFETCH(QString, path);
    QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(installed(path)));
    QVERIFY(QFileInfo(installed("bin/vemo")).isExecutable());
}

void TestInstall::desktopEntryStartsTheProgram() {
    const QString entry = installed("share/applications/" + kAppId + ".desktop");
    QVERIFY(QFileInfo(entry).isFile());
    QCOMPARE(desktopValue(entry, "Type"), QString("Application"));
    QCOMPARE(desktopValue(entry, "Name"), QString("Vemo"));
    QCOMPARE(desktopValue(entry, "Icon"), kAppId);
    // The path is quoted, so a prefix with a blank in it still starts the program.
    QCOMPARE(desktopValue(entry, "Exec"), '"' + installed("bin/vemo") + '"');
    QVERIFY(desktopValue(entry, "Categories").split(';').contains("Database"));
}

void TestInstall::iconInEveryStandardSize_data() {
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestInstall::iconInEveryStandardSize() {
    QFETCH(int, size);
    const QString icon = installed(QString("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId));
    QImageReader reader(icon);
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), QSize(size, size));
    const QImage image = reader.read();
    // Drawn, not blank: opaque in the middle, transparent in the corner.
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

void TestInstall::metadataNamesTheEntry() {
    QFile metadata(installed("share/metainfo/" + kAppId + ".metainfo.xml"));
    QVERIFY(metadata.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(metadata.readAll());
    QVERIFY(xml.contains("<id>" + kAppId + "</id>"));
    QVERIFY(xml.contains("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"));
    QVERIFY(xml.contains("<binary>vemo</binary>"));
}

void TestInstall::desktopEntryValidates() {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils)");
    const Run check = run(validator, {installed("share/applications/" + kAppId + ".desktop")});
    QVERIFY2(check.exitCode == 0 && check.output.trimmed().isEmpty(), qPrintable(check.output));
}

void TestInstall::metadataValidates() {
    const QString validator = QStandardPaths::findExecutable("appstreamcli");
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed (Debian package appstream)");
    // The whole tree: the metadata, the desktop entry it names and the icon that entry names.
    const Run check = run(validator, {"validate-tree", "--no-net", mPrefix});
    QVERIFY2(check.exitCode == 0, qPrintable(check.output));
}

namespace {
// An X display that no server holds on this machine: no socket and no lock file.
QString unusedDisplay() {
    for (int n = 9000;; ++n)
        if (!QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n)))
            return QString(":%1").arg(n);
}
} // namespace

// Help, version and a refused option need no window system: asked for on a machine without a
// display they print and end, as they do with one. So does the run script's help, which builds
// nothing for it. The program itself, without the display it needs or with one it cannot open, says
// so in its own words and ends with a failure status, rather than being aborted by Qt with words
// that blame its installation.
void TestInstall::answersWithoutADisplay_data() {
    QTest::addColumn<QString>("program"); // "{}" the installed prefix, "<src>" the source tree
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment"); // NAME=VALUE ..., or empty: no display and no platform
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("holds");
    const QString version = "Vemo " + Vemo::applicationVersion() + "\n";
    const QString seeHelp = "Try --help for the options.";
    const QString offscreen = "QT_QPA_PLATFORM=offscreen";
    QTest::newRow("--help") << "{}/bin/vemo" << QStringList{"--help"} << QString() << 0 << "Usage: "
                            << "--data-dir <folder>";
    QTest::newRow("-h") << "{}/bin/vemo" << QStringList{"-h"} << QString() << 0 << "Usage: "
                        << "--version";
    // Qt's own options are listed with the program's.
    QTest::newRow("--help-all") << "{}/bin/vemo" << QStringList{"--help-all"} << QString() << 0 << "Usage: "
                                << "--platform <name[:options]>";
    QTest::newRow("--version") << "{}/bin/vemo" << QStringList{"--version"} << QString() << 0 << version
                               << version;
    QTest::newRow("after another option")
        << "{}/bin/vemo" << QStringList{"--data-dir", "/nowhere", "--version"} << QString() << 0 << version
        << version;
    QTest::newRow("after Qt's options")
        << "{}/bin/vemo" << QStringList{"-platform", "offscreen", "-reverse", "--style=Fusion", "--version"}
        << QString() << 0 << version << version;
    for (const QString& environment : {QString(), offscreen}) {
        const char* where = environment.isEmpty() ? "without a display" : "with a display";
        QTest::addRow("unknown option, %s", where) << "{}/bin/vemo" << QStringList{"--bogus"} << environment
                                                   << 1 << "vemo: Unknown option 'bogus'." << seeHelp;
        QTest::addRow("unknown single-dash option, %s", where)
            << "{}/bin/vemo" << QStringList{"-platform", "offscreen", "-bogus"} << environment << 1
            << "vemo: Unknown option 'bogus'." << seeHelp;
        QTest::addRow("folder missing, %s", where)
            << "{}/bin/vemo" << QStringList{"--data-dir"} << environment << 1
            << "vemo: Missing value after '--data-dir'." << seeHelp;
        // An empty folder would be the current one, unasked.
        QTest::addRow("folder empty after =, %s", where)
            << "{}/bin/vemo" << QStringList{"--data-dir="} << environment << 1
            << "vemo: Missing value after '--data-dir'." << seeHelp;
        QTest::addRow("folder empty, %s", where)
            << "{}/bin/vemo" << QStringList{"--data-dir", ""} << environment << 1
            << "vemo: Missing value after '--data-dir'." << seeHelp;
    }
    QTest::newRow("scripts/run --help")
        << "<src>/scripts/run" << QStringList{"--help"} << QString() << 0 << "Usage: scripts/run"
        << "--data-dir";

    // Started without the display its platform needs (X11 unless told otherwise).
    const QString noDisplay = "Vemo needs a display to show its window, and none is given (DISPLAY and "
                              "WAYLAND_DISPLAY are unset).\n";
    const QString advice = "with \"xvfb-run\" (Debian package xvfb). With QT_QPA_PLATFORM=offscreen it";
    QTest::newRow("no display") << "{}/bin/vemo" << QStringList() << QString() << 1 << noDisplay << advice;
    QTest::newRow("no display, a data folder given")
        << "{}/bin/vemo" << QStringList{"--data-dir", mDir.filePath("data")} << QString() << 1 << noDisplay
        << advice;
    QTest::newRow("no display, X11 asked for")
        << "{}/bin/vemo" << QStringList() << "QT_QPA_PLATFORM=xcb" << 1 << noDisplay << advice;
    // The option is Qt's last word on the platform.
    QTest::newRow("no display, -platform xcb over offscreen")
        << "{}/bin/vemo" << QStringList{"-platform", "offscreen", "--platform", "xcb"} << offscreen << 1
        << noDisplay << advice;

    // A display given that cannot be opened.
    const QString display = unusedDisplay();
    const QString cannotOpen = "Vemo could not open the display \"" + display + "\".\n";
    QTest::newRow("DISPLAY that cannot be opened")
        << "{}/bin/vemo" << QStringList() << "DISPLAY=" + display << 1 << cannotOpen << advice;
    QTest::newRow("-display that cannot be opened")
        << "{}/bin/vemo" << QStringList{"-display", display} << QString() << 1 << cannotOpen << advice;
    // X11 asked for, and only a Wayland display given.
    const QString xUnset = "Vemo is to show its window on an X display, and DISPLAY is unset.\n";
    QTest::newRow("X11 asked for, only a Wayland display")
        << "{}/bin/vemo" << QStringList{"-platform", "xcb"} << "WAYLAND_DISPLAY=vemo-test-none" << 1 << xUnset
        << advice;
    // Unasked, Qt tries a Wayland display first where one is set or the session says so, then X11:
    // each that cannot be opened is named. No Wayland display's socket is in the run-time folder.
    const QString waylandNotOpened = "Vemo could not open the Wayland display \"%1\".\n";
    QTest::newRow("Wayland session, no display")
        << "{}/bin/vemo" << QStringList() << "XDG_SESSION_TYPE=wayland" << 1 << noDisplay << advice;
    QTest::newRow("Wayland display that cannot be opened")
        << "{}/bin/vemo" << QStringList() << "WAYLAND_DISPLAY=vemo-test-none" << 1
        << waylandNotOpened.arg("vemo-test-none") + xUnset << advice;
    QTest::newRow("Wayland session, X display that cannot be opened")
        << "{}/bin/vemo" << QStringList() << "XDG_SESSION_TYPE=wayland DISPLAY=" + display << 1
        << waylandNotOpened.arg("wayland-0") + cannotOpen << advice;
    QTest::newRow("Wayland asked for, an X display given")
        << "{}/bin/vemo" << QStringList() << "QT_QPA_PLATFORM=wayland DISPLAY=" + display << 1
        << waylandNotOpened.arg("wayland-0") << advice;
    // A platform Qt does not have.
    QTest::newRow("platform not installed")
        << "{}/bin/vemo" << QStringList() << "QT_QPA_PLATFORM=vemo-test-none" << 1
        << "Vemo cannot show its window through \"vemo-test-none\": Qt has no such platform here.\n"
        << advice;
}

namespace {
// The environment of the program without a display: no display or platform of the caller's, no
// Wayland display's socket in its run-time folder; then the case's variables, NAME=VALUE separated
// by blanks.
QProcessEnvironment withoutDisplay(const QString& folder, const QString& environment) {
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                             "XDG_SESSION_TYPE", "VEMO_UPDATE_BASE"})
        variables.remove(name);
    variables.insert("XDG_RUNTIME_DIR", folder);
    for (const QString& variable : environment.split(' ', Qt::SkipEmptyParts))
        variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
    return variables;
}
} // namespace

void TestInstall::answersWithoutADisplay() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, start);
    QFETCH(QString, holds);
    const QProcessEnvironment variables = withoutDisplay(mDir.path(), environment);
    const Run answer =
        run(program.replace("{}", mPrefix).replace("<src>", VEMO_SOURCE_DIR), arguments, variables);
    QVERIFY2(answer.exitCode == exitCode, qPrintable(answer.output));
    QVERIFY2(answer.output.startsWith(start), qPrintable(answer.output));
    QVERIFY2(answer.output.contains(holds), qPrintable(answer.output));
    // Qt's own last words, which blame the program's installation, are not said.
    QVERIFY2(!answer.output.contains("Reinstalling the application"), qPrintable(answer.output));
}

// A platform that needs no display, asked for in any of Qt's ways, starts the program without one:
// its start-up makes the local store in the data folder.
void TestInstall::startsWhereNoDisplayIsNeeded_data() {
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("QT_QPA_PLATFORM=offscreen") << "QT_QPA_PLATFORM=offscreen" << QStringList();
    QTest::newRow("-platform offscreen") << QString() << QStringList{"-platform", "offscreen"};
    QTest::newRow("--platform over X11") << "QT_QPA_PLATFORM=xcb" << QStringList{"--platform", "offscreen"};
    // Qt tries the platforms in turn.
    QTest::newRow("X11, else offscreen") << "QT_QPA_PLATFORM=xcb;offscreen" << QStringList();
    // The platform asked for holds over a Wayland session and its display, which are not opened.
    QTest::newRow("offscreen in a Wayland session")
        << "QT_QPA_PLATFORM=offscreen XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=vemo-test-none"
        << QStringList();
}

void TestInstall::startsWhereNoDisplayIsNeeded() {
    QFETCH(QString, environment);
    QFETCH(QStringList, arguments);
    const QProcessEnvironment variables = withoutDisplay(mDir.path(), environment);
    const QTemporaryDir data;
    QVERIFY(data.isValid());
    // Its destructor ends the program, whatever the case's outcome.
    QProcess program;
    program.setProcessEnvironment(variables);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(installed("bin/vemo"), arguments + QStringList{"--data-dir", data.path()});
    QVERIFY(program.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(data.filePath("Vemo_LocalCache.r10")) ||
                                 program.state() == QProcess::NotRunning,
                             120000);
    QVERIFY2(program.state() == QProcess::Running, qPrintable(QString::fromLocal8Bit(program.readAll())));
}

// The removal's steps as the README and the help give them take every file away, under a prefix
// with a blank in it too; the folders shared with other programs stay. Last: it removes the install.
void TestInstall::removalStepsLeaveNoFile() {
    const Run removed =
        run("/bin/sh",
            {"-c", "xargs -d '\\n' rm -- < \"$1\" && rmdir \"$0/share/vemo/Resources\" \"$0/share/vemo\"",
             mPrefix, mDir.filePath("install_manifest.txt")});
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.output));
    QStringList left;
    for (QDirIterator files(mPrefix, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         files.hasNext();)
        left << files.next();
    QCOMPARE(left, QStringList());
    QVERIFY(QFileInfo(installed("share/applications")).isDir());
}

VEMO_TEST_MAIN(TestInstall)
#include "tst_install.moc"
