// The main window's menu commands: the seven handlers it registers on the shared menu bar.
#include "mainwindow/wMain.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/mMenu.h"
#include "platform/Dialogs.h"
#include "windows/wAbout.h"
#include "windows/wGeneralSettings.h"
#include "windows/wHelp.h"
#include "windows/wViewWinSettings.h"

#include <QAction>

namespace {
const QString kNoBrowser = QStringLiteral("No Web Browser Could Be Opened ...");
const QString kVisit = QStringLiteral("Please Visit:  ");

void showInFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

void wMain::AddMenuHandlers() {
    struct Registration {
        const char* item;
        bool (wMain::*handler)();
    };
    static constexpr Registration kHandlers[] = {
        {"TovPreferences", &wMain::TovPreferences_Action},
        {"FileCheckForUpdates", &wMain::FileCheckForUpdates_Action},
        {"HelpSendFeedback", &wMain::HelpSendFeedback_Action},
        {"HelpVisitOurWebsite", &wMain::HelpVisitOurWebsite_Action},
        {"HelpAboutVemo", &wMain::HelpAboutVemo_Action},
        {"HelpVemoHelp", &wMain::HelpVemoHelp_Action},
        {"EnvironmentViewWindowSettings", &wMain::EnvironmentViewWindowSettings_Action},
    };
    // The items are shared with the help window's bar, so a command chosen there runs here too.
    for (const Registration& entry : kHandlers)
        if (QAction* item = fMenuItemIn(menuBar(), QString::fromLatin1(entry.item)))
            connect(item, &QAction::triggered, this, [this, handler = entry.handler] { (this->*handler)(); });
}

bool wMain::TovPreferences_Action() {
    wGeneralSettings::instance()->Show();
    return true;
}

bool wMain::FileCheckForUpdates_Action() {
    mCodebaseStd::sCheckForUpdates(true, this);
    return true;
}

bool wMain::HelpSendFeedback_Action() {
    mCodebaseStd::sSendFeedback();
    return true;
}

QUrl wMain::fWebsiteAddress() {
    QUrl site;
    site.setScheme(QStringLiteral("https"));
    // A setting that is no host name leaves the address invalid rather than pointing elsewhere.
    site.setHost(mCodebaseStd::fMailDomain(), QUrl::StrictMode);
    site.setPath(QStringLiteral("/"));
    return site;
}

bool wMain::HelpVisitOurWebsite_Action() {
    const QUrl site = fWebsiteAddress();
    if (!site.isValid() || site.host().isEmpty())
        return true;
    // As with the mail links: when no browser takes the address, the user learns where to go.
    if (!platform::dialogs().openUrl(site))
        mCodebaseStd::sDisplayWarningMessage(kNoBrowser + mCodebaseStd::EndOfLine + kVisit +
                                             site.toString(QUrl::FullyEncoded));
    return true;
}

bool wMain::HelpAboutVemo_Action() {
    showInFront(wAbout::instance());
    return true;
}

bool wMain::HelpVemoHelp_Action() {
    showInFront(wHelp::instance());
    return true;
}

bool wMain::EnvironmentViewWindowSettings_Action() {
    wViewWinSettings::instance()->Show();
    return true;
}
