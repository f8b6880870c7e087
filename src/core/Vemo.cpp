#include "core/Vemo.h"

#include "core/FileTypes.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mScreenSettings.h"

#include "platform/AppFolders.h"

#include <exception>
#include <stdexcept>

Vemo::Vemo(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Vemo"));
    const VersionNumbers v = versionNumbers();
    setApplicationVersion(QString("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.bug));
    FileTypes::sRegister();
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
        if (const QString problem = platform::fEnsureDataFolder(); !problem.isEmpty())
            throw std::runtime_error(problem.toStdString());
        mScreenSettings::sLoadPrefs();
        mGeneralSettings::sLoadPrefs();
        if (mKeywordLoader)
            mKeywordLoader(mCodeBaseGlv::GETpKeywordsFileName());
        // Once the keyword loader has asked to quit, the local store is left alone.
        if (mQuitRequested)
            return;
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        if (!mCodeBaseRdb_Cache::fRBDB_ConnectToLocalCache()) {
            mCodebaseStd::sDisplayWarningMessage("Warning:  Could Not Connect to Local Cache (1) ..." +
                                                 mCodebaseStd::EndOfLine +
                                                 mCodebaseStd::fPleaseContactLine());
            requestQuit(0);
        }
    } catch (const std::exception& e) {
        // The reason (a folder or file and why it failed) goes on a line of its own.
        sShowStartupException(QString::fromUtf8(e.what()));
    } catch (...) {
        sShowStartupException(QString());
    }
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
