#include "core/Vemo.h"
#include "core/mProgramInfo.h"
#include "core/mStoredPasswords.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/wMain.h"
#include "platform/AppFolders.h"
#include "platform/ResourcePictures.h"
#include "windows/cAutoUpdate.h"

#include <QCommandLineParser>
#include <QDir>
#include <QIcon>

#include <cstdio>
#include <optional>

namespace {

// The program's options; --help and --version are answered before any window system is needed.
struct Options {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption dataDir{QStringLiteral("data-dir"),
                               QStringLiteral("Keep the local store and preference files in <folder>."),
                               QStringLiteral("folder")};

    Options() : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        parser.setApplicationDescription(mProgramInfo::kDescription);
        parser.addOption(dataDir);
    }
};

// Prints the help or the version when either is asked for, before the application object exists:
// it needs a display, and these need none. Qt's own options (-platform and the like) are not known
// to the parser yet, so only these two are looked at here.
std::optional<int> answerWithoutDisplay(Options& options, int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    options.parser.parse(arguments);
    if (options.parser.isSet(options.help) || options.parser.isSet(QStringLiteral("help-all"))) {
        // A core application object needs no display, and gives the usage line its program name.
        const QCoreApplication named(argc, argv);
        std::fputs(qPrintable(options.parser.helpText()), stdout);
        return 0;
    }
    if (options.parser.isSet(options.version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    Vemo::sSetIdentity();
    Options options;
    if (const std::optional<int> answered = answerWithoutDisplay(options, argc, argv))
        return *answered;

    Vemo app(argc, argv);
    // The desktop entry and the icon installed with it carry this name; the desktop pairs the
    // program's windows with them.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vemo_db.Vemo"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.vemo_db.Vemo")));

    options.parser.process(app);
    if (options.parser.isSet(options.dataDir)) {
        // Created, or its failure reported, at start-up.
        platform::setDataFolder(QDir(options.parser.value(options.dataDir)).absolutePath());
    }

    // What start-up and the shared routines reach above the application core.
    app.SETpKeywordLoader(mSyntaxControl::LoadKeywordsFromFile);
    cAutoUpdate::sRegisterUpdateCheck();

    app.Event_Open();
    // A quit asked for during start-up ends the program here: Qt ignores quit() before exec().
    if (app.quitRequested())
        return app.quitCode();
    wMain::instance();
    platform::sReportMissingResourcePictures();
    const int code = app.exec();
    // A password the keyring has still not taken is lost with the program: the user is told.
    mStoredPasswords::sReportNotStored();
    return code;
}
