// Start-up in a temporary program and data folder: a first start, a start with existing files, and
// each start-up failure with the messages the user sees; the unhandled-exception dialog. The
// keywords file is read by the loader the query editor registers; here a recording loader stands
// in for it.
#include "FullDisk.h"
#include "TestSupport.h"

#include "core/FileTypes.h"
#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mProgramInfo.h"
#include "core/mScreenSettings.h"
#include "platform/AppFolders.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
const QString kContact =
    "Please Contact:  vemo.m-" + mProgramInfo::GETpProgramVersion() + "-support@vemo-db.org ...";

class Thrower : public QObject {
  public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("boom in a handler");
        return QObject::event(e);
    }
};

// The file names the keyword loader was asked for, in order; with quit set, it asks the program to
// quit as the real loader does when the file cannot be read.
struct KeywordLoaderRecorder {
    QStringList requests;
    bool quit = false;
    KeywordLoaderRecorder() {
        App()->SETpKeywordLoader([this](const QString& fileName) {
            requests << fileName;
            if (quit)
                App()->requestQuit(0);
        });
    }
    ~KeywordLoaderRecorder() { App()->SETpKeywordLoader(nullptr); }
};

void startUp() {
    App()->clearQuitRequest();
    mCodeBaseGlv::sResetAll();
    App()->Event_Open();
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void identityAndFileNames();
    void fileTypes();
    void firstStartCreatesFilesSilently();
    void existingFilesAreUsedUnchanged();
    void quitAskedByTheKeywordLoaderLeavesTheStoreAlone();
    void startsWithoutAKeywordLoader();
    void unreadableKeywordsFileQuits_data();
    void unreadableKeywordsFileQuits();
    void brokenLocalStoreQuits_data();
    void brokenLocalStoreQuits();
    void unusableDataFolderQuits_data();
    void unusableDataFolderQuits();
    void unwritablePreferenceFileEndsStartupEarly();
    void unhandledExceptionShowsError1999();
    void flagsStartAtTheirInitialValues();
};

void TestStartup::identityAndFileNames() {
    mCodeBaseGlv::sResetAll();
    QCOMPARE(mCodeBaseGlv::GETpGeneralSettingsFileName(), QString());
    QCOMPARE(mCodeBaseGlv::GETpPlatform(), QString());
    mCodebaseStd::sSetFileNameConstants();
    mCodebaseStd::sSetPlatformVariable();
    QCOMPARE(mCodeBaseGlv::GETpScreenSettingsFileName(), QString("Vemo_ScreenSettings.r10"));
    QCOMPARE(mCodeBaseGlv::GETpGeneralSettingsFileName(), QString("Vemo_GeneralSettings.r10"));
    QCOMPARE(mCodeBaseGlv::GETpLocalCacheFileName(), QString("Vemo_LocalCache.r10"));
    QCOMPARE(mCodeBaseGlv::GETpKeywordsFileName(), QString("Vemo_Keywords.r10"));
    QCOMPARE(mCodeBaseGlv::GETpPlatform(), QString("M"));
    QCOMPARE(mProgramInfo::GETpProgramName(), QString("Vemo"));
    QCOMPARE(mProgramInfo::GETpProgramSubName(), QString("Database Query and Maintenance Tool"));
    QCOMPARE(mProgramInfo::GETpProgramBuild(), QString("201009_0940"));
    QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(mProgramInfo::GETpProgramVersion()).hasMatch());
}

void TestStartup::fileTypes() {
    QCOMPARE(FileTypes::pText().Name, QString("text/plain"));
    QCOMPARE(FileTypes::pText().MacType, QString("TEXT"));
    QCOMPARE(FileTypes::pAny().Name, QString("special/any"));
    QVERIFY(FileTypes::fMatches(FileTypes::pText(), "script.TXT"));
    QVERIFY(!FileTypes::fMatches(FileTypes::pText(), "data.sqlite"));
    QVERIFY(FileTypes::fMatches(FileTypes::pAny(), "data.sqlite"));
    QCOMPARE(FileTypes::fByName("special/any"), &FileTypes::pAny());
}

void TestStartup::firstStartCreatesFilesSilently() {
    testsupport::Sandbox box;
    KeywordLoaderRecorder keywords;
    startUp();
    QVERIFY(box.dialogs.entries.isEmpty());
    QVERIFY(!App()->quitRequested());
    QCOMPARE(QDir(box.dataFolder()).entryList(QDir::Files, QDir::Name),
             QStringList({"Vemo_GeneralSettings.r10", "Vemo_LocalCache.r10"}));
    QCOMPARE(box.readDataFile("Vemo_GeneralSettings.r10"),
             QByteArray("<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n<pUseSpeech>TRUE</pUseSpeech>\n"
                        "<pUseScreenEffects></pUseScreenEffects>\n<p2ColourGrid></p2ColourGrid>\n"));
    QCOMPARE(keywords.requests, QStringList{"Vemo_Keywords.r10"});
    QVERIFY(mCodeBaseRdb_Cache::GETpDBCacheConnectStatus());
    QCOMPARE(mScreenSettings::GETpWinHeight(), 0);
}

void TestStartup::existingFilesAreUsedUnchanged() {
    testsupport::Sandbox box;
    const QByteArray general =
        "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\r\n<pUseSpeech>FALSE</pUseSpeech>\r\n";
    box.writeDataFile("Vemo_GeneralSettings.r10", general);
    box.writeDataFile("Vemo_ScreenSettings.r10",
                      "<pWinHeight>700</pWinHeight>\n<pWinWidth>1100</pWinWidth>\n");
    startUp();
    const QByteArray store = box.readDataFile("Vemo_LocalCache.r10");
    startUp();
    QVERIFY(box.dialogs.entries.isEmpty());
    QCOMPARE(box.readDataFile("Vemo_GeneralSettings.r10"), general);
    QCOMPARE(box.readDataFile("Vemo_LocalCache.r10"), store);
    QCOMPARE(mGeneralSettings::GETpUseSpeech(), QString("FALSE"));
    QCOMPARE(mScreenSettings::GETpWinWidth(), 1100);
}

void TestStartup::quitAskedByTheKeywordLoaderLeavesTheStoreAlone() {
    testsupport::Sandbox box;
    KeywordLoaderRecorder keywords;
    keywords.quit = true;
    startUp();
    QCOMPARE(keywords.requests.size(), 1);
    QVERIFY(App()->quitRequested());
    QCOMPARE(App()->quitCode(), 0);
    // Preferences were set up before the keywords; the local store is left alone once quitting.
    QVERIFY(QFile::exists(box.dataFile("Vemo_GeneralSettings.r10")));
    QVERIFY(!QFile::exists(box.dataFile("Vemo_LocalCache.r10")));
}

void TestStartup::startsWithoutAKeywordLoader() {
    testsupport::Sandbox box;
    startUp();
    QVERIFY(box.dialogs.entries.isEmpty());
    QVERIFY(!App()->quitRequested());
    QVERIFY(QFile::exists(box.dataFile("Vemo_LocalCache.r10")));
}

void TestStartup::unreadableKeywordsFileQuits_data() {
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<QString>("lines"); // after the first two; {} for the program folder
    QTest::newRow("missing") << false << "Looked For: {}/Vemo_Keywords.r10";
    QTest::newRow("a folder of that name")
        << true << "File: {}/Vemo_Keywords.r10\nMessage: It is a folder, not a file.";
}

// The message names the file and where it was looked for; the program ends with a failure's code,
// before the loader runs and before the local store is made.
void TestStartup::unreadableKeywordsFileQuits() {
    QFETCH(bool, asFolder);
    QFETCH(QString, lines);
    testsupport::Sandbox box(false);
    if (asFolder)
        QDir(box.programFolder()).mkdir("Vemo_Keywords.r10");
    KeywordLoaderRecorder keywords;
    startUp();
    QCOMPARE(box.dialogs.entries.size(), 1);
    QCOMPARE(box.dialogs.entries.first().icon, platform::MessageIcon::Plain);
    QCOMPARE(box.dialogs.entries.first().text,
             "WARNING: \nAn Error Occurred Loading the Keywords File ...\n" +
                 QString(lines).replace("{}", box.programFolder()));
    QVERIFY(App()->quitRequested());
    QCOMPARE(App()->quitCode(), 1);
    QVERIFY(keywords.requests.isEmpty());
    QVERIFY(!QFile::exists(box.dataFile("Vemo_LocalCache.r10")));
}

void TestStartup::brokenLocalStoreQuits_data() {
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<QString>("codeLine");
    QTest::newRow("not a database") << false << "Code: 26";
    QTest::newRow("a folder of that name") << true << "Code: 14";
}

void TestStartup::brokenLocalStoreQuits() {
    QFETCH(bool, asFolder);
    QFETCH(QString, codeLine);
    testsupport::Sandbox box;
    if (asFolder)
        QDir(box.dataFolder()).mkdir("Vemo_LocalCache.r10");
    else
        box.writeDataFile("Vemo_LocalCache.r10", QByteArray(4096, 'z'));
    startUp();
    const QStringList shown = box.dialogs.messages();
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[0].startsWith("Warning:  Could Not Connect to Local Cache (3) ...\n" + codeLine +
                                 "\nMessage: "),
             qPrintable(shown[0]));
    QCOMPARE(shown[1], "Warning:  Could Not Connect to Local Cache (1) ...\nFile: " +
                           box.dataFile("Vemo_LocalCache.r10") + "\n" + kContact);
    QVERIFY(App()->quitRequested());
    QCOMPARE(App()->quitCode(), 1);
}

namespace {
// Marks a folder immutable while it lives (no file can be made in it, even by the superuser), when
// the file system and the user's rights allow it.
class ImmutableFolder {
  public:
    explicit ImmutableFolder(const QString& folder)
        : mFd(::open(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY)) {
        mMarked = mFd >= 0 && setFlag(true);
    }
    ~ImmutableFolder() {
        if (mMarked)
            setFlag(false);
        if (mFd >= 0)
            ::close(mFd);
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    bool marked() const { return mMarked; }

  private:
    bool setFlag(bool on) {
        int flags = 0;
        if (::ioctl(mFd, FS_IOC_GETFLAGS, &flags) != 0)
            return false;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        return ::ioctl(mFd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    int mFd;
    bool mMarked = false;
};
} // namespace

// A data folder the program cannot write its files to ends start-up as a damaged store does: one
// warning naming the folder and the reason, and the failure's exit code, with nothing set up. So
// does a preference file that is a folder, which can be neither read nor written.
void TestStartup::unusableDataFolderQuits_data() {
    QTest::addColumn<QString>("dataFolder"); // under the sandbox's data folder
    QTest::addColumn<QString>("how");        // what makes it unusable
    QTest::addColumn<QString>("reason");     // the line naming it, {} for the sandbox's data folder
    QTest::newRow("under a file") << "blocker/data"
                                  << ""
                                  << "The data folder {}/blocker/data could not be created: {}/blocker is "
                                     "a file, not a folder.";
    QTest::newRow("under a dangling link")
        << "dangling/data"
        << "dangling link"
        << "The data folder {}/dangling/data could not be created: {}/dangling is a link to {}/gone, which "
           "does not exist.";
    QTest::newRow("a dangling link") << "dangling"
                                     << "dangling link"
                                     << "The data folder {}/dangling could not be created: {}/dangling is a "
                                        "link to {}/gone, which does not exist.";
    QTest::newRow("under an immutable folder")
        << "locked/data"
        << "immutable parent"
        << "The data folder {}/locked/data could not be created: Operation not permitted.";
    QTest::newRow("under a folder without rights")
        << "closed/data"
        << "no rights parent"
        << "The data folder {}/closed/data could not be created: Permission denied.";
    QTest::newRow("a file") << "blocker"
                            << ""
                            << "The data folder {}/blocker cannot be used: it is a file, not a folder.";
    QTest::newRow("immutable folder") << "locked"
                                      << "immutable"
                                      << "The data folder {}/locked cannot be used: Operation not permitted.";
    QTest::newRow("folder without rights") << "closed"
                                           << "no rights"
                                           << "The data folder {}/closed cannot be used: Permission denied.";
    QTest::newRow("general preference file a folder")
        << "prefs"
        << "folder Vemo_GeneralSettings.r10"
        << "The preference file {}/prefs/Vemo_GeneralSettings.r10 cannot be used: it is a folder, not a "
           "file.";
    QTest::newRow("placement file a folder")
        << "prefs"
        << "folder Vemo_ScreenSettings.r10"
        << "The preference file {}/prefs/Vemo_ScreenSettings.r10 cannot be used: it is a folder, not a file.";
}

void TestStartup::unusableDataFolderQuits() {
    QFETCH(QString, dataFolder);
    QFETCH(QString, how);
    QFETCH(QString, reason);
    testsupport::Sandbox box;
    box.writeDataFile("blocker", "x");
    const QString folder = box.dataFile(dataFolder);
    // The folder that the rights or the mark are taken from: the data folder or its parent.
    const QString marked = how.endsWith(" parent") ? QFileInfo(folder).path() : folder;
    std::optional<ImmutableFolder> immutable;
    if (how.startsWith("immutable")) {
        QVERIFY(QDir().mkpath(marked));
        immutable.emplace(marked);
        if (!immutable->marked())
            QSKIP("This file system or user cannot mark a folder immutable");
    } else if (how.startsWith("no rights")) {
        if (::geteuid() == 0)
            QSKIP("The superuser may write to a folder without rights");
        QVERIFY(QDir().mkpath(marked));
        QVERIFY(QFile::setPermissions(marked, {}));
    } else if (how == "dangling link") {
        QVERIFY(QFile::link(box.dataFile("gone"), box.dataFile("dangling")));
    } else if (how.startsWith("folder ")) {
        QVERIFY(QDir().mkpath(folder + '/' + how.section(' ', 1)));
    }
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    platform::setDataFolder(folder);
    KeywordLoaderRecorder keywords;
    startUp();
    if (how.startsWith("no rights"))
        QFile::setPermissions(marked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(box.dialogs.messages(),
             QStringList{"Warning:  Could Not Connect to Local Cache (1) ...\n" +
                         QString(reason).replace("{}", box.dataFolder()) + "\n" + kContact});
    QCOMPARE(box.dialogs.entries.first().heading, QString("WARNING:"));
    QVERIFY(App()->quitRequested());
    QCOMPARE(App()->quitCode(), 1);
    // Nothing after the check ran, and the program added nothing to the folder.
    QVERIFY(keywords.requests.isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// A preference file that cannot be written (here a full disk refuses it), in a folder that can hold
// files, is any other start-up exception: the remaining steps are skipped and the program runs on.
void TestStartup::unwritablePreferenceFileEndsStartupEarly() {
    testsupport::Sandbox box;
    QVERIFY(QDir().mkpath(box.dataFile("prefs")));
    platform::setDataFolder(box.dataFile("prefs"));
    KeywordLoaderRecorder keywords;
    {
        testsupport::FullDisk full;
        startUp();
    }
    QCOMPARE(box.dialogs.messages().size(), 1);
    const QStringList lines = box.dialogs.messages().first().split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QString("Startup Exception: 1010"));
    const QString reason =
        "The file " + box.dataFile("prefs/Vemo_GeneralSettings.r10") + " could not be written: ";
    QVERIFY2(lines[1].startsWith(reason), qPrintable(lines[1]));
    QVERIFY(lines[1].size() > reason.size());
    QCOMPARE(lines[2], kContact);
    QVERIFY(!App()->quitRequested());
    // The steps after the failed one did not run.
    QVERIFY(keywords.requests.isEmpty());
}

void TestStartup::unhandledExceptionShowsError1999() {
    testsupport::Sandbox box;
    Thrower thrower;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    QCOMPARE(box.dialogs.messages(),
             QStringList{"Error: 1999\nAn Unhandled Exception Occurred ...\nBOOM IN A HANDLER"});
    QCOMPARE(box.dialogs.entries.first().heading, QString("WARNING:"));
}

void TestStartup::flagsStartAtTheirInitialValues() {
    // Nothing in this program changes them.
    QCOMPARE(App()->GETpZoomStatus(), QString("Out"));
    QVERIFY(!App()->GETpPrefsDelete());
}

VEMO_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
