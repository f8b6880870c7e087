#pragma once

#include "windows/SecondaryWindow.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QPushButton;

// "Preferences": the four general preferences as check boxes, saved as "TRUE" or "FALSE"; Cancel
// leaves them; Delete Preferences deletes the two preference files from the data folder.
class wGeneralSettings : public SecondaryWindow {
    Q_OBJECT
  public:
    // The open window, or a new one (opened and shown) when there is none.
    static wGeneralSettings* instance();
    // The window if it exists, without creating it.
    static wGeneralSettings* existing();
    ~wGeneralSettings() override;

    static constexpr int kDesignWidth = 522;
    static constexpr int kDesignHeight = 347;

    // The message after the files were deleted: how to remove the program completely (an installed
    // copy, or a folder with the executable), and where its own files are.
    static QString fDeletedMessage(const QString& dataFolder, const QString& programFolder, bool installed);
    static inline const QString kNotDeleted =
        QStringLiteral("Warning:  Could Not Delete the Preferences File ...");
    static inline const QString kNotSaved =
        QStringLiteral("Warning:  Could Not Save the Preferences File ...");

    // Deletes the two preference files from the data folder; returns a line per file that is still
    // there, with the reason (a file that was not there counts as deleted).
    static QStringList fDeletePreferenceFiles();

    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* chkUpdateStartup = nullptr;
    QCheckBox* chkUseSpeech = nullptr;
    QCheckBox* chkUseScreenEffects = nullptr;
    QCheckBox* chk2ColourGrid = nullptr;
    QPushButton* btnDelPrefs = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnSave = nullptr;

    void btnSave_Action();
    void btnCancel_Action();
    void btnDelPrefs_Action();

  private:
    wGeneralSettings();
    void Layout();
    void CreateControls();
    void Event_Open();
};
