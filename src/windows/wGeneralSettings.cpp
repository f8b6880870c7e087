/*
 * Runs the Preferences window, one instance held by gWindow. A new window restores its position,
 * loads the four stored preferences into check boxes and then shows. Save writes the boxes as TRUE
 * or FALSE texts through mGeneralSettings; if that write throws, it warns and still closes. Cancel
 * only closes. Delete Preferences removes the general and screen settings files from the data
 * folder and sets the application's prefs-delete flag. It then reports either the files it could
 * not delete, or how to remove the program completely.
 */
#include "windows/wGeneralSettings.h"

#include "core/ErrorReport.h"
#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mProgramInfo.h"
#include "core/mWindowPlacement.h"
#include "platform/AppFolders.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/SingleWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>

#include <stdexcept>

namespace {
// Holds the single Preferences window behind instance() and existing().
platform::SingleWindow<wGeneralSettings> gWindow;

// The stored spellings of a preference. Writing always uses these upper-case forms, while reading
// accepts any case (see isTrue).
const QString kTrue = QStringLiteral("TRUE");
const QString kFalse = QStringLiteral("FALSE");

QString flag(const QCheckBox* box) {
    return box->isChecked() ? kTrue : kFalse;
}

// Any other text, including an empty one, reads as unchecked: "true" or "True" counts as checked,
// but "1" or "yes" does not.
bool isTrue(const QString& preference) {
    return preference.compare(kTrue, Qt::CaseInsensitive) == 0;
}

// Compares resolved paths, so links and "." or ".." parts do not make one folder look like two.
// canonicalFilePath gives an empty string for a path that does not exist, so two missing folders
// compare equal.
bool sameFolder(const QString& a, const QString& b) {
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

// An empty text when the file is gone (or was never there), else the line that says why not.
QString deleteFile(const QString& path) {
    QFile file(path);
    // A missing file short-circuits before remove() and counts as deleted.
    if (!file.exists() || file.remove())
        return QString();
    // The failure line is the path, a line break, the report's message prefix and Qt's reason for
    // the failed remove.
    return path + mCodebaseStd::EndOfLine + ErrorReport::kMessageLine + file.errorString();
}
} // namespace

wGeneralSettings* wGeneralSettings::instance() {
    // The first lambda builds the window; the second loads its values before show(), so the window
    // never appears with unset boxes.
    return gWindow.instance([] { return new wGeneralSettings(); },
                            [](wGeneralSettings* window) {
                                window->Event_Open();
                                window->show();
                            });
}

wGeneralSettings* wGeneralSettings::existing() {
    return gWindow.existing();
}

// On Linux the program is not one folder to drag away: an installed copy is the files that
// cmake --install listed, a copy in a build tree the executable's folder; either may keep its own
// files in a data folder elsewhere.
QString wGeneralSettings::fDeletedMessage(const QString& dataFolder, const QString& programFolder,
                                          bool installed) {
    const QString name = mProgramInfo::GETpProgramName();
    QString message = "The Preferences File has been Deleted.  To Remove " + name + " Completely, ";
    message += installed ? "Delete the Files that cmake --install Listed in install_manifest.txt"
                         : "Delete its Folder:  " + programFolder;
    // An installed copy always gets the data-folder line. An uninstalled copy gets it only when
    // its data lives outside its program folder, so a build tree that keeps its data beside the
    // executable ends after the folder path.
    if (installed || !sameFolder(dataFolder, programFolder))
        message += mCodebaseStd::EndOfLine + "Then Delete " + name + "'s Own Files (" + name +
                   "_*.r10) in:  " + dataFolder;
    return message;
}

QStringList wGeneralSettings::fDeletePreferenceFiles() {
    QStringList failures;
    // Both files are tried even when the first one fails, so the result holds zero, one or two
    // lines.
    for (const QString& name :
         {mCodeBaseGlv::GETpGeneralSettingsFileName(), mCodeBaseGlv::GETpScreenSettingsFileName()}) {
        const QString failure = deleteFile(platform::dataFile(name));
        if (!failure.isEmpty())
            failures << failure;
    }
    return failures;
}

// It has no close box: Save, Cancel and Delete Preferences close it.
wGeneralSettings::wGeneralSettings()
    : SecondaryWindow(Qt::Window, QStringLiteral("wGeneralSettings"), QStringLiteral("wGeneralSettings")) {
    // Layout sets the frame before CreateControls places controls in it, and the connections need
    // the buttons to exist first.
    Layout();
    CreateControls();
    connect(btnSave, &QPushButton::clicked, this, &wGeneralSettings::btnSave_Action);
    connect(btnCancel, &QPushButton::clicked, this, &wGeneralSettings::btnCancel_Action);
    connect(btnDelPrefs, &QPushButton::clicked, this, &wGeneralSettings::btnDelPrefs_Action);
}

wGeneralSettings::~wGeneralSettings() = default;

void wGeneralSettings::Layout() {
    sFrame(QStringLiteral("Preferences"), {}, {kDesignWidth, kDesignHeight}, {kDesignWidth, kDesignHeight});
}

void wGeneralSettings::CreateControls() {
    GroupBox2 = new QGroupBox(QStringLiteral("Configuration"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setFont(platform::smallSystemFont());
    GroupBox2->setGeometry(20, 120, 482, 175);

    auto box = [this](const QString& name, const QString& caption, int top) {
        auto* c = new QCheckBox(caption, GroupBox2);
        c->setObjectName(name);
        c->setFont(platform::systemFont());
        // Positions are given in window coordinates and made relative to the group box: the first
        // box at window (108, 157) lands at (88, 37) inside the box at (20, 120).
        c->setGeometry(QRect(QPoint(108, top) - GroupBox2->pos(), QSize(211, 20)));
        return c;
    };
    chkUpdateStartup =
        box(QStringLiteral("chkUpdateStartup"), QStringLiteral("Check for Updates at Startup"), 157);
    chkUseSpeech = box(QStringLiteral("chkUseSpeech"), QStringLiteral("Use Speech"), 189);
    chkUseScreenEffects =
        box(QStringLiteral("chkUseScreenEffects"), QStringLiteral("Use ScreenEffects"), 221);
    chk2ColourGrid = box(QStringLiteral("chk2ColourGrid"), QStringLiteral("2 Colour Results Grid"), 253);

    btnDelPrefs =
        fButton(QStringLiteral("btnDelPrefs"), QStringLiteral("Delete Preferences"), QRect(20, 307, 160, 20));
    btnCancel = fButton(QStringLiteral("btnCancel"), platform::kCancelCaption, QRect(330, 307, 80, 20));
    btnSave = fButton(QStringLiteral("btnSave"), QStringLiteral("Save"), QRect(422, 307, 80, 20));
}

void wGeneralSettings::btnSave_Action() {
    try {
        // Each box becomes "TRUE" or "FALSE", and all four are written in one call.
        mGeneralSettings::sSavePrefs({.updateAtStartup = flag(chkUpdateStartup),
                                      .useSpeech = flag(chkUseSpeech),
                                      .useScreenEffects = flag(chkUseScreenEffects),
                                      .twoColourGrid = flag(chk2ColourGrid)});
    } catch (const std::exception& e) {
        // The values hold for this run; the user learns that they were not written.
        mCodebaseStd::sDisplayWarningMessage(kNotSaved + mCodebaseStd::EndOfLine + ErrorReport::kMessageLine +
                                             QString::fromStdString(e.what()));
    }
    // Reached whether or not the write succeeded.
    close();
}

void wGeneralSettings::btnCancel_Action() {
    close();
}

void wGeneralSettings::btnDelPrefs_Action() {
    // The files are deleted first, so any failures are known before the window closes and a
    // message appears.
    const QStringList failures = fDeletePreferenceFiles();
    close();
    // The main window no longer writes its placement file, so a deleted one stays deleted.
    if (Vemo* app = App())
        app->SETpPrefsDelete(true);
    // On failure only the warning is shown; the removal instructions are left out.
    if (!failures.isEmpty()) {
        mCodebaseStd::sDisplayWarningMessage(kNotDeleted + mCodebaseStd::EndOfLine +
                                             failures.join(mCodebaseStd::EndOfLine));
        return;
    }
    // The copy counts as installed when the program folder differs from the executable's folder. A
    // build-tree copy runs from its own program folder.
    mCodebaseStd::sDisplayInformationMessage(
        fDeletedMessage(platform::dataFolder(), platform::programFolder(),
                        !sameFolder(platform::programFolder(), QCoreApplication::applicationDirPath())));
}

void wGeneralSettings::Event_Open() {
    sGetWindowPosition();
    // When the placement is reported as kept, Save and Cancel grow 10 pixels taller, from 20 to
    // 30.
    if (mWindowPlacement::fKept()) {
        for (QPushButton* b : {btnSave, btnCancel})
            b->resize(b->width(), b->height() + 10);
    }
    // Each box is checked only for a stored TRUE, in any case.
    chkUpdateStartup->setChecked(isTrue(mGeneralSettings::GETpUpdateAtStartup()));
    chkUseSpeech->setChecked(isTrue(mGeneralSettings::GETpUseSpeech()));
    chkUseScreenEffects->setChecked(isTrue(mGeneralSettings::GETpUseScreenEffects()));
    chk2ColourGrid->setChecked(isTrue(mGeneralSettings::GETp2ColourGrid()));
}
