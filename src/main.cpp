#include "core/Vemo.h"
#include "core/mProgramInfo.h"
#include "core/mStoredPasswords.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/wMain.h"
#include "platform/AppFolders.h"
#include "platform/LeftBehind.h"
#include "platform/ResourcePictures.h"
#include "windows/cAutoUpdate.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Qt's own options, which the application object takes from the command line itself. The parser
// knows them so that it can refuse every other option before a display is needed, and --help-all
// lists them.
struct QtOption {
    const char* name;
    const char* valueName; // empty for a switch
    const char* description;
};
constexpr QtOption kQtOptions[] = {
    {"platform", "name[:options]", "Use this platform plugin (xcb, wayland, offscreen)."},
    {"platformpluginpath", "path", "Look for platform plugins in <path>."},
    {"platformtheme", "theme", "Use this platform theme."},
    {"plugin", "plugin", "Load an additional plugin, such as an input device's."},
    {"display", "hostname:screen", "Use this X display (X11)."},
    {"qwindowgeometry", "geometry", "Size and place the first window (WIDTHxHEIGHT+X+Y)."},
    {"geometry", "geometry", "The same as --qwindowgeometry (X11)."},
    {"qwindowicon", "icon", "Give the windows this icon."},
    {"qwindowtitle", "title", "Give the first window this title."},
    {"session", "session", "Restore the windows of an earlier session."},
    {"style", "style", "Draw the controls in this style (such as Fusion)."},
    {"stylesheet", "file", "Apply the style sheet in <file>."},
    {"reverse", "", "Lay the windows out from right to left."},
    {"widgetcount", "", "Report at the end how many widgets were left undestroyed."},
};

const QString kSeeHelp = QStringLiteral("Try --help for the options.");
// Worded as the parser words an option given without its value.
const QString kMissingFolder = QStringLiteral("Missing value after '--data-dir'.");

// The program's options; every answer that needs no window (help, version, a refused option) is
// given before the application object exists, since that needs a display.
struct Options {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption dataDir{QStringLiteral("data-dir"),
                               QStringLiteral("Keep the local store and preference files in <folder>."),
                               QStringLiteral("folder")};

    explicit Options(bool listQtOptions = false)
        : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        parser.setApplicationDescription(mProgramInfo::kDescription);
        // Qt's options are single words after one dash (-platform, -style).
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(dataDir);
        for (const QtOption& qt : kQtOptions) {
            QCommandLineOption option(QString::fromLatin1(qt.name), QString::fromLatin1(qt.description),
                                      QString::fromLatin1(qt.valueName));
            if (!listQtOptions)
                option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }
};

// Prints the help or the version when either is asked for, or refuses an option that neither the
// program nor Qt knows, all before the application object exists.
std::optional<int> answerWithoutDisplay(Options& options, int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto refuse = [&arguments](const QString& why) {
        std::fprintf(stderr, "%s: %s\n%s\n", qPrintable(QFileInfo(arguments.value(0)).fileName()),
                     qPrintable(why), qPrintable(kSeeHelp));
        return EXIT_FAILURE;
    };
    if (!options.parser.parse(arguments))
        return refuse(options.parser.errorText());
    // An empty folder (--data-dir=) would silently be the current folder: it is refused as missing.
    if (options.parser.isSet(options.dataDir) && options.parser.value(options.dataDir).isEmpty())
        return refuse(kMissingFolder);
    const bool helpAll = options.parser.isSet(QStringLiteral("help-all"));
    if (options.parser.isSet(options.help) || helpAll) {
        // A core application object needs no display, and gives the usage line its program name.
        const QCoreApplication named(argc, argv);
        std::fputs(qPrintable(helpAll ? Options(true).parser.helpText() : options.parser.helpText()), stdout);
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

namespace {

// The program with its application object, which goes when this returns: the clipboard is handed to
// the desktop as it goes, so that what the user copied outlives the program.
int runProgram(Options& options, int argc, char** argv) {
    Vemo app(argc, argv);
    // The desktop entry and the icon installed with it carry this name; the desktop pairs the
    // program's windows with them.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vemo_db.Vemo"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.vemo_db.Vemo")));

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

} // namespace

int main(int argc, char** argv) {
    Vemo::sSetIdentity();
    Options options;
    if (const std::optional<int> answered = answerWithoutDisplay(options, argc, argv))
        return *answered;
    const int code = runProgram(options, argc, argv);
    // Every file is written and closed by now, and the clipboard handed over. Work left behind still
    // runs inside its libraries: the program ends here rather than destroy what that work uses.
    platform::endIfWorkLeftBehind(code);
    return code;
}
