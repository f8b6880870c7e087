#pragma once

#include "windows/SecondaryWindow.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PillButton;
namespace platform {
class LimitedTextEdit;
class ListBox;
} // namespace platform

// "Scripts": the stored scripts that the main window's script popup offers. The list shows every
// stored script by name; selecting one loads it; Write stores the name and script, Delete removes
// the selected script, Clear empties the fields.
// A long script goes into its field over turns, as a pick from the SQL history goes into the query
// editor, the box around the fields showing the progress; Write pressed meanwhile stores the fields
// once the script is in, unless another choice, Clear or Delete replaces the load first.
class wScripts : public SecondaryWindow {
    Q_OBJECT
  public:
    // The open window, or a new one (opened and shown) when there is none.
    static wScripts* instance();
    // The window if it exists, without creating it.
    static wScripts* existing();
    ~wScripts() override;

    static constexpr int kDesignWidth = 800;
    static constexpr int kDesignHeight = 468;
    static constexpr int kMinWidth = 605;
    static constexpr int kNameLimit = 40;
    static constexpr int kScriptLimit = 4000;

    static inline const QString kNoName = QStringLiteral("Please Populate the Name Field ...");

    QGroupBox* grpStored = nullptr;
    platform::ListBox* lstScripts = nullptr;
    QGroupBox* grpServer = nullptr;
    QLabel* sttName = nullptr;
    QLineEdit* edtName = nullptr;
    QLabel* sttScript = nullptr;
    platform::LimitedTextEdit* edtScript = nullptr;
    PillButton* pilClear = nullptr;
    PillButton* pilWrite = nullptr;
    PillButton* pilDelete = nullptr;
    QPushButton* btnClose = nullptr;

    void btnClose_Action();
    void pilClear_ButtonAction();
    void pilWrite_ButtonAction();
    void lstScripts_Change();
    void pilDelete_ButtonAction();

  private:
    wScripts();
    void Layout();
    void CreateControls();
    void connectHandlers();
    void Event_Open();
    void sSetupWindow();
    void sBuildScriptsList();
    void sPutScript(const QString& script);
    void edtScript_ChangeProgress(int percent);
    void edtScript_ChangeEnded();

    bool mWriteWhenLoaded = false;
};
