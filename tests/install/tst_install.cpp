// What cmake --install puts under a prefix: the program and its folder, the desktop entry that
// starts it, its icon in the icon theme's sizes and the AppStream metadata, checked by the
// desktop's own validators where they are installed.
#include "TestSupport.h"

#include "core/Vemo.h"

#include <QDir>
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

// Help, version and a refused option need no window system: asked for on a machine without a
// display they print and end, as they do with one. So does the run script's help, which builds
// nothing for it.
void TestInstall::answersWithoutADisplay_data() {
    QTest::addColumn<QString>("program"); // "{}" the installed prefix, "<src>" the source tree
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("holds");
    const QString version = "Vemo " + Vemo::applicationVersion() + "\n";
    const QString seeHelp = "Try --help for the options.";
    QTest::newRow("--help") << "{}/bin/vemo" << QStringList{"--help"} << false << 0 << "Usage: "
                            << "--data-dir <folder>";
    QTest::newRow("-h") << "{}/bin/vemo" << QStringList{"-h"} << false << 0 << "Usage: "
                        << "--version";
    // Qt's own options are listed with the program's.
    QTest::newRow("--help-all") << "{}/bin/vemo" << QStringList{"--help-all"} << false << 0 << "Usage: "
                                << "--platform <name[:options]>";
    QTest::newRow("--version") << "{}/bin/vemo" << QStringList{"--version"} << false << 0 << version
                               << version;
    QTest::newRow("after another option")
        << "{}/bin/vemo" << QStringList{"--data-dir", "/nowhere", "--version"} << false << 0 << version
        << version;
    QTest::newRow("after Qt's options")
        << "{}/bin/vemo" << QStringList{"-platform", "offscreen", "-reverse", "--style=Fusion", "--version"}
        << false << 0 << version << version;
    for (bool display : {false, true}) {
        const char* where = display ? "with a display" : "without a display";
        QTest::addRow("unknown option, %s", where) << "{}/bin/vemo" << QStringList{"--bogus"} << display << 1
                                                   << "vemo: Unknown option 'bogus'." << seeHelp;
        QTest::addRow("unknown single-dash option, %s", where)
            << "{}/bin/vemo" << QStringList{"-platform", "offscreen", "-bogus"} << display << 1
            << "vemo: Unknown option 'bogus'." << seeHelp;
        QTest::addRow("folder missing, %s", where)
            << "{}/bin/vemo" << QStringList{"--data-dir"} << display << 1
            << "vemo: Missing value after '--data-dir'." << seeHelp;
        // An empty folder would be the current one, unasked.
        QTest::addRow("folder empty after =, %s", where)
            << "{}/bin/vemo" << QStringList{"--data-dir="} << display << 1
            << "vemo: Missing value after '--data-dir'." << seeHelp;
        QTest::addRow("folder empty, %s", where) << "{}/bin/vemo" << QStringList{"--data-dir", ""} << display
                                                 << 1 << "vemo: Missing value after '--data-dir'." << seeHelp;
    }
    QTest::newRow("scripts/run --help")
        << "<src>/scripts/run" << QStringList{"--help"} << false << 0 << "Usage: scripts/run"
        << "--data-dir";
}

void TestInstall::answersWithoutADisplay() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QString, start);
    QFETCH(QString, holds);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    if (display)
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    const Run answer =
        run(program.replace("{}", mPrefix).replace("<src>", VEMO_SOURCE_DIR), arguments, environment);
    QVERIFY2(answer.exitCode == exitCode, qPrintable(answer.output));
    QVERIFY2(answer.output.startsWith(start), qPrintable(answer.output));
    QVERIFY2(answer.output.contains(holds), qPrintable(answer.output));
}

VEMO_TEST_MAIN(TestInstall)
#include "tst_install.moc"
