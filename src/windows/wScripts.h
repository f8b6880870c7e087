#pragma once

#include "windows/SecondaryWindow.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PillButton;
namespace platform {
class LimitedTextEdit;
class ListBox;
class RecordSet;
} // namespace platform

// "Scripts": the stored scripts that the main window's script popup offers. The list shows every
// stored script by name; selecting one loads it; Write stores the name and script, Delete removes
// the selected script, Clear empties the fields.
// A long script goes into its field over turns, as a pick from the SQL history goes into the query
// editor, the box around the fields showing the progress. Write pressed meanwhile takes its turn
// among the field's edits, as a key would: it stores the name as it stood and the script once the
// load and what was typed before the Write are in, and nothing typed after it; another choice, Clear
// or Delete replaces the load first and calls it off. A long script is read out of its field for the
// Write over turns too ("Writing ... N %"); keys typed, another choice or Clear meanwhile follow on
// the emptied field. The Write is never called off: Delete meanwhile deletes the rows selected as it
// was pressed once the Write, and every Write pressed before the Delete, is handed to the store, and
// a close hides the window at once, which goes once the Write is handed over (at the program's end
// the rest is read at once). A right click in the script field pops up the program's Edit menu, whose
// items wait their turn alike.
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

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    wScripts();
    void Layout();
    void CreateControls();
    void connectHandlers();
    void Event_Open();
    void sSetupWindow();
    void sBuildScriptsList();
    void sFillScriptsList();
    void sPutScript(const QString& script);
    void sShowScript(platform::RecordSet* record, bool expected);
    struct HeldWrite;
    void sWriteScript(const QString& name, std::vector<std::function<void()>> after);
    bool fWriting() const;
    void sAfterWrite(std::function<void()> action);
    void sDeleteScripts(const QStringList& names);
    static void sStoreChanged(const QPointer<wScripts>& asker, void (wScripts::*follow)());
    void edtScript_ChangeProgress(int percent);
    bool edtScript_MouseDown(const QPoint& position);

    // The latest choice of a script; one whose read ends after another choice, or after the fields
    // were emptied, is dropped.
    quint64 mChoice = 0;
    // The latest fill of the list.
    quint64 mFill = 0;
    // What waits for the Write whose script is being read: a Delete pressed meanwhile, the closed
    // window's end.
    std::deque<std::function<void()>> mAfterWrite;
    // The last Write pressed, while it waits its turn among the field's edits: a Delete pressed after
    // it waits for it.
    std::weak_ptr<HeldWrite> mHeldWrite;
    // This window, for a Write called off while the field goes: null from the window's end on.
    std::shared_ptr<wScripts*> mSelf;
};
