#include "core/Vemo.h"
#include "core/mProgramInfo.h"
#include "core/mStoredPasswords.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/wMain.h"
#include "platform/AppFolders.h"
#include "platform/DesktopClipboard.h"
#include "platform/LeftBehind.h"
#include "platform/ResourcePictures.h"
#include "windows/cAutoUpdate.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QSet>

#include <xcb/xcb.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// The display's part of start-up: Qt ends a program that has no display, or cannot open it, with
// words of its own that blame the installation ("Reinstalling the application may fix this
// problem"). The program looks first, and says in its own words what it needs.
const char kDisplayAdvice[] =
    "Start it in a desktop session, from another machine with \"ssh -X\", or on a virtual display\n"
    "with \"xvfb-run\" (Debian package xvfb). With QT_QPA_PLATFORM=offscreen it runs without a\n"
    "display, but shows nothing and takes no input.\n";
const char kNoDisplayGiven[] = "Vemo needs a display to show its window, and none is given (DISPLAY and "
                               "WAYLAND_DISPLAY are unset).\n";
const char kXDisplayUnset[] = "Vemo is to show its window on an X display, and DISPLAY is unset.\n";
const char kXDisplayNotOpened[] = "Vemo could not open the display \"%1\".\n";
const char kWaylandNotOpened[] = "Vemo could not open the Wayland display \"%1\".\n";
const char kPlatformMissing[] = "Vemo cannot show its window through \"%1\": Qt has no such platform here.\n";

// The platforms Qt tries, in turn, as it chooses them: the last -platform option, else
// QT_QPA_PLATFORM, else Wayland first in a Wayland session or where a Wayland display is set, then
// X11. A -display option names the X display in place of DISPLAY, -platformpluginpath a folder of
// platforms besides Qt's. Qt reads the options as written here (the value after a blank, "--" as
// "-"), whatever the parser makes of them.
struct WindowSystem {
    QByteArray platforms;
    QByteArray display;   // the -display option's, empty when it is not given
    QString pluginFolder; // the -platformpluginpath option's

    WindowSystem(int argc, char** argv) {
        for (int i = 1; i + 1 < argc; ++i) {
            const char* option = argv[i][0] == '-' && argv[i][1] == '-' ? argv[i] + 1 : argv[i];
            if (std::strcmp(option, "-platform") == 0)
                platforms = argv[++i];
            else if (std::strcmp(option, "-display") == 0)
                display = argv[++i];
            else if (std::strcmp(option, "-platformpluginpath") == 0)
                pluginFolder = QFile::decodeName(argv[++i]);
        }
        if (platforms.isEmpty())
            platforms = qgetenv("QT_QPA_PLATFORM");
        if (platforms.isEmpty()) {
            // Set counts, even when empty, as Qt counts it.
            if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
                platforms = "wayland;";
            platforms += "xcb";
        }
    }

    // The platforms' names, lower case as Qt takes them: a list is tried in turn, each "name:options".
    QList<QByteArray> names() const {
        QList<QByteArray> list;
        for (const QByteArray& platform : platforms.split(';'))
            if (const QByteArray name = platform.split(':').constFirst().trimmed().toLower(); !name.isEmpty())
                list << name;
        return list;
    }

    // The X display the xcb platform opens: the option's, else DISPLAY's.
    QByteArray xDisplay() const { return display.isEmpty() ? qgetenv("DISPLAY") : display; }

    // True when a display of either kind is named.
    bool displayGiven() const {
        return !display.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY") ||
               !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    }
};

// The keys of the platform plugins Qt can load, found where Qt looks for them, read from each
// plugin's description without loading it.
QSet<QByteArray> installedPlatforms(const WindowSystem& windows) {
    QStringList folders;
    if (!windows.pluginFolder.isEmpty())
        folders << windows.pluginFolder;
    if (const QString folder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !folder.isEmpty())
        folders << folder;
    // Qt's own folder, QT_PLUGIN_PATH's and the program's, as Qt reads them once it starts.
    QStringList roots{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    roots << qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    roots << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    for (const QString& root : roots)
        folders << root + QStringLiteral("/platforms");
    QSet<QByteArray> keys;
    for (const QString& folder : folders)
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            const QJsonArray names = QPluginLoader(file.absoluteFilePath())
                                         .metaData()
                                         .value(QStringLiteral("MetaData"))
                                         .toObject()
                                         .value(QStringLiteral("Keys"))
                                         .toArray();
            for (const QJsonValue& name : names)
                keys.insert(name.toString().toLower().toUtf8());
        }
    return keys;
}

// True when the X display accepts this program; the connection is closed again at once, and Qt opens
// its own.
bool xDisplayOpens(const QByteArray& name) {
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

// The Wayland display Qt would open: WAYLAND_DISPLAY, else the first one.
QByteArray waylandDisplay() {
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QByteArray("wayland-0")
                                                          : qgetenv("WAYLAND_DISPLAY");
}

// True when the Wayland display's socket (in XDG_RUNTIME_DIR unless its name is a path) takes a
// connection, or one is handed over (WAYLAND_SOCKET); it is closed again at once.
bool waylandDisplayOpens(const QByteArray& name) {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray path = name.startsWith('/') ? name
                            : folder.isEmpty()   ? QByteArray()
                                                 : folder + '/' + name;
    sockaddr_un address{};
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool opened = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(socket);
    return opened;
}

// Why the platform cannot show the window, or nothing when it can (as far as can be told before Qt
// starts it: a platform other than X11 or Wayland is taken to start once it is installed).
QString whyNot(const QByteArray& name, const WindowSystem& windows, const QSet<QByteArray>& installed) {
    if (name == "xcb") {
        const QByteArray display = windows.xDisplay();
        if (display.isEmpty())
            return QString::fromLatin1(kXDisplayUnset);
        if (!xDisplayOpens(display))
            return QString::fromLatin1(kXDisplayNotOpened).arg(QString::fromLocal8Bit(display));
    } else if (name.startsWith("wayland")) {
        if (const QByteArray display = waylandDisplay(); !waylandDisplayOpens(display))
            return QString::fromLatin1(kWaylandNotOpened).arg(QString::fromLocal8Bit(display));
    }
    if (!installed.contains(name))
        return QString::fromLatin1(kPlatformMissing).arg(QString::fromLatin1(name));
    return {};
}

// Refuses to start, before the application object is made, when no platform Qt would try can show
// the window: it says, for each, why not.
std::optional<int> refuseWithoutDisplay(const WindowSystem& windows) {
    const QSet<QByteArray> installed = installedPlatforms(windows);
    QStringList reasons;
    for (const QByteArray& name : windows.names()) {
        const QString why = whyNot(name, windows, installed);
        if (why.isEmpty())
            return std::nullopt;
        if (!reasons.contains(why))
            reasons << why;
    }
    // Nothing named anywhere: one line says so (an unset DISPLAY, an unopened default Wayland display).
    const bool onlyDisplays = std::all_of(reasons.cbegin(), reasons.cend(), [](const QString& why) {
        return why == QLatin1String(kXDisplayUnset) ||
               why == QString::fromLatin1(kWaylandNotOpened).arg(QStringLiteral("wayland-0"));
    });
    if (!windows.displayGiven() && onlyDisplays && !reasons.isEmpty())
        reasons = {QString::fromLatin1(kNoDisplayGiven)};
    std::fprintf(stderr, "%s%s", qPrintable(reasons.join(QString())), kDisplayAdvice);
    return EXIT_FAILURE;
}

} // namespace

namespace {

// A block of 4 MiB or more (a pasted script's text, the editor's tables over it, a long list) is
// mapped apart, so that growing it moves its pages rather than copying it, which held the window
// for up to 200 ms at a time; the heap's own limit rises with the blocks freed, up to 32 MiB, and
// copies below it. What the heap frees is kept up to 64 MiB, as that rising limit would keep it,
// rather than given back and faulted in again.
void keepLargeBlocksApart() {
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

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
    keepLargeBlocksApart();
    Vemo::sSetIdentity();
    Options options;
    if (const std::optional<int> answered = answerWithoutDisplay(options, argc, argv))
        return *answered;
    const WindowSystem windows(argc, argv);
    if (const std::optional<int> refused = refuseWithoutDisplay(windows))
        return *refused;
    platform::setClipboardDisplay(windows.xDisplay());
    const int code = runProgram(options, argc, argv);
    // Every file is written and closed by now, and the clipboard handed over. Work left behind still
    // runs inside its libraries: the program ends here rather than destroy what that work uses.
    platform::endIfWorkLeftBehind(code);
    return code;
}
