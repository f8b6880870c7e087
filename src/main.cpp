#include "core/Vemo.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/wMain.h"
#include "platform/AppFolders.h"
#include "platform/ResourcePictures.h"
#include "windows/cAutoUpdate.h"

#include <QCommandLineParser>
#include <QDir>
#include <QIcon>

int main(int argc, char** argv) {
    Vemo app(argc, argv);
    // The desktop entry and the icon installed with it carry this name; the desktop pairs the
    // program's windows with them.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vemo_db.Vemo"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.vemo_db.Vemo")));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vemo: Database Query and Maintenance Tool"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Keep the local store and preference files in <folder>."),
                                     QStringLiteral("folder"));
    parser.addOption(dataDir);
    parser.process(app);
    if (parser.isSet(dataDir)) {
        // Created, or its failure reported, at start-up.
        platform::setDataFolder(QDir(parser.value(dataDir)).absolutePath());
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
    return app.exec();
}
