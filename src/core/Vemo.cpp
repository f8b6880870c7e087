#include "core/Vemo.h"

#include "core/ErrorReport.h"
#include "core/FileTypes.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mScreenSettings.h"

#include "platform/AppFolders.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {
const QString kFileLine = QStringLiteral("File: ");
const QString kLookedForLine = QStringLiteral("Looked For: ");
const QString kIsAFolder = QStringLiteral("It is a folder, not a file.");
const QString kPreferenceFileLine =
    QStringLiteral("The preference file %1 cannot be used: it is a folder, not a file.");
const QString kNoLocalStore = QStringLiteral("Warning:  Could Not Connect to Local Cache (1) ...");
} // namespace

Vemo::Vemo(int& argc, char** argv) : QApplication(argc, argv) {
    sSetIdentity();
    FileTypes::sRegister();
}

void Vemo::sSetIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("Vemo"));
    const VersionNumbers v = versionNumbers();
    QCoreApplication::setApplicationVersion(QString("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.bug));
}

Vemo* App() {
    return qobject_cast<Vemo*>(QCoreApplication::instance());
}

VersionNumbers Vemo::versionNumbers() {
    return {VEMO_VERSION_MAJOR, VEMO_VERSION_MINOR, VEMO_VERSION_BUG};
}

void Vemo::Event_Open() {
    sStartup();
}

void Vemo::requestQuit(int code) {
    mQuitRequested = true;
    mQuitCode = code;
    QCoreApplication::exit(code);
}

void Vemo::sStartup() {
    try {
        mCodebaseStd::sSetFileNameConstants();
        mCodebaseStd::sSetPlatformVariable();
        // Without its data folder the program has no local store: it ends as with a damaged store.
        QString problem = platform::fEnsureDataFolder();
        if (problem.isEmpty())
            problem = fPreferenceFilesProblem();
        if (!problem.isEmpty()) {
            sQuitWithoutStore(problem);
            return;
        }
        mScreenSettings::sLoadPrefs();
        mGeneralSettings::sLoadPrefs();
        if (mKeywordLoader) {
            if (!fKeywordsFileReadable()) {
                requestQuit(kStartupFailedCode);
                return;
            }
            mKeywordLoader(mCodeBaseGlv::GETpKeywordsFileName());
        }
        // Once the keyword loader has asked to quit, the local store is left alone.
        if (mQuitRequested)
            return;
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        if (!mCodeBaseRdb_Cache::fRBDB_ConnectToLocalCache())
            sQuitWithoutStore(kFileLine + mCodeBaseRdb_Cache::fCacheFilePath());
    } catch (const std::exception& e) {
        // The reason (a folder or file and why it failed) goes on a line of its own.
        sShowStartupException(QString::fromUtf8(e.what()));
    } catch (...) {
        sShowStartupException(QString());
    }
}

// True when the keywords file can be read. Otherwise says why and where: a missing file with every
// place it was looked for, a file that will not open with its path and the reason.
bool Vemo::fKeywordsFileReadable() {
    const QString name = mCodeBaseGlv::GETpKeywordsFileName();
    const QString path = platform::programFile(name);
    QFile file(path);
    const QFileInfo info(path);
    if (info.isFile() && file.open(QIODevice::ReadOnly))
        return true;
    QStringList lines{mCodebaseStd::kKeywordsErrorText};
    if (info.exists()) {
        lines << kFileLine + path
              << ErrorReport::kMessageLine + (info.isDir() ? kIsAFolder : file.errorString());
    } else {
        for (const QString& folder : platform::programFolderCandidates())
            lines << kLookedForLine + QDir(folder).filePath(name);
    }
    platform::dialogs().message(platform::MessageIcon::Plain, QString(), lines.join(mCodebaseStd::EndOfLine));
    return false;
}

// A preference file that is a folder can be neither read nor written, whatever the data folder
// allows: the data folder is as unusable as when it cannot hold files at all.
QString Vemo::fPreferenceFilesProblem() {
    for (const QString& name :
         {mCodeBaseGlv::GETpGeneralSettingsFileName(), mCodeBaseGlv::GETpScreenSettingsFileName()}) {
        const QString path = platform::dataFile(name);
        if (QFileInfo(path).isDir())
            return kPreferenceFileLine.arg(path);
    }
    return QString();
}

void Vemo::sQuitWithoutStore(const QString& where) {
    const QString& eol = mCodebaseStd::EndOfLine;
    mCodebaseStd::sDisplayWarningMessage(kNoLocalStore + eol + where + eol +
                                         mCodebaseStd::fPleaseContactLine());
    requestQuit(kStartupFailedCode);
}

void Vemo::sShowStartupException(const QString& reason) {
    const QString& eol = mCodebaseStd::EndOfLine;
    mCodebaseStd::sDisplayWarningMessage("Startup Exception: 1010" + eol +
                                         (reason.isEmpty() ? "" : reason + eol) +
                                         mCodebaseStd::fPleaseContactLine());
}

bool Vemo::Event_UnhandledException(const QString& exceptionText) {
    mCodebaseStd::sDisplayWarningMessage("Error: 1999" + mCodebaseStd::EndOfLine +
                                         "An Unhandled Exception Occurred ..." + mCodebaseStd::EndOfLine +
                                         exceptionText.toUpper());
    return false;
}

bool Vemo::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (!Event_UnhandledException(QString::fromUtf8(e.what())))
            QCoreApplication::exit(1);
    } catch (...) {
        if (!Event_UnhandledException(QStringLiteral("unknown exception")))
            QCoreApplication::exit(1);
    }
    return false;
}
