#include "windows/wScripts.h"

#include "controls/PillButton.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mCodebaseStd.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/LimitedTextEdit.h"
#include "platform/ListBox.h"
#include "platform/SingleWindow.h"
#include "windows/MainWindowHooks.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <optional>

namespace {

const QString kCaption = QStringLiteral("Scripts");
platform::SingleWindow<wScripts> gWindow;

const QString kFieldStyle = QStringLiteral("color: black; background: white;");

// A control inside a group box, placed by the window's coordinates.
template <typename Control> Control* inGroup(Control* control, QGroupBox* group, const QRect& inWindow) {
    control->setParent(group);
    control->setGeometry(inWindow.translated(-group->pos()));
    control->setFont(platform::smallSystemFont());
    return control;
}

void refillMainPopup() {
    MainWindowHooks::sScriptsChanged();
}
} // namespace

wScripts* wScripts::instance() {
    return gWindow.instance([] { return new wScripts(); },
                            [](wScripts* window) {
                                window->Event_Open();
                                window->show();
                            });
}

wScripts* wScripts::existing() {
    return gWindow.existing();
}

// A Write waiting its turn, and what the user pressed after it that waits for it. Called off (another
// choice or Clear came first), it leaves what waited for it to the Write under way, or to now.
struct wScripts::HeldWrite {
    std::shared_ptr<wScripts*> window;
    std::vector<std::function<void()>> after;
    bool started = false;

    ~HeldWrite() {
        if (started || !*window)
            return;
        for (std::function<void()>& action : after)
            (*window)->sAfterWrite(std::move(action));
    }
};

wScripts::wScripts()
    : SecondaryWindow(Qt::Window, QStringLiteral("wScripts"), QStringLiteral("wScripts")),
      mSelf(std::make_shared<wScripts*>(this)) {
    Layout();
    CreateControls();
    connectHandlers();
}

// The program's end: a Write still reading its script reads the rest at once, while the window is
// whole, and what waited for it follows.
wScripts::~wScripts() {
    while (fWriting())
        edtScript->takeNow();
    *mSelf = nullptr;
}

void wScripts::Layout() {
    sFrame(kCaption, Qt::WindowCloseButtonHint, {kDesignWidth, kDesignHeight}, {kMinWidth, kDesignHeight});
}

void wScripts::CreateControls() {
    grpStored = new QGroupBox(kCaption, this);
    grpStored->setObjectName(QStringLiteral("grpStored"));
    grpStored->setFont(platform::smallSystemFont());
    grpStored->setGeometry(20, 14, 760, 167);

    lstScripts = inGroup(new platform::ListBox(), grpStored, QRect(28, 36, 742, 139));
    lstScripts->setObjectName(QStringLiteral("lstScripts"));
    lstScripts->setColumnCount(1);
    lstScripts->setHasHeading(false);
    lstScripts->setSelectionType(0);
    lstScripts->setDefaultRowHeight(17);
    lstScripts->setGridLinesVertical(platform::ListBox::GridNone);
    lstScripts->setGridLinesHorizontal(platform::ListBox::GridNone);
    lstScripts->setScrollBarVertical(true);
    lstScripts->setScrollBarHorizontal(false);
    lstScripts->setDragEnabled(false);
    lstScripts->setFocusPolicy(Qt::ClickFocus);

    grpServer = new QGroupBox(this);
    grpServer->setObjectName(QStringLiteral("grpServer"));
    grpServer->setFont(platform::smallSystemFont());
    grpServer->setGeometry(20, 193, 760, 223);

    sttName = inGroup(new QLabel(QStringLiteral("Name")), grpServer, QRect(30, 210, 59, 20));
    sttName->setObjectName(QStringLiteral("sttName"));
    edtName = inGroup(new QLineEdit(), grpServer, QRect(101, 210, 669, 22));
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setStyleSheet("QLineEdit { " + kFieldStyle + " }");
    platform::setTypingLimit(edtName, kNameLimit);

    sttScript = inGroup(new QLabel(QStringLiteral("Script")), grpServer, QRect(30, 244, 59, 20));
    sttScript->setObjectName(QStringLiteral("sttScript"));
    edtScript = inGroup(new platform::LimitedTextEdit(), grpServer, QRect(101, 244, 669, 163));
    edtScript->setObjectName(QStringLiteral("edtScript"));
    edtScript->setStyleSheet("QPlainTextEdit { " + kFieldStyle + " }");
    edtScript->setTabChangesFocus(true);
    edtScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtScript->setTypingLimit(kScriptLimit);
    setTabOrder(edtName, edtScript);

    std::tie(pilClear, pilWrite, pilDelete, btnClose) = fEditButtons(428, 101, 690);
}

void wScripts::connectHandlers() {
    connect(btnClose, &QPushButton::clicked, this, &wScripts::btnClose_Action);
    connect(lstScripts, &platform::ListBox::Change, this, &wScripts::lstScripts_Change);
    connect(pilClear, &PillButton::ButtonAction, this, &wScripts::pilClear_ButtonAction);
    connect(pilWrite, &PillButton::ButtonAction, this, &wScripts::pilWrite_ButtonAction);
    connect(pilDelete, &PillButton::ButtonAction, this, &wScripts::pilDelete_ButtonAction);
    connect(edtScript, &platform::ScriptEdit::changeProgress, this, &wScripts::edtScript_ChangeProgress);
    connect(edtScript, &platform::ScriptEdit::changeEnded, grpServer,
            [this] { grpServer->setTitle(QString()); });
    edtScript->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtScript, &QPlainTextEdit::customContextMenuRequested, this, &wScripts::edtScript_MouseDown);
}

void wScripts::btnClose_Action() {
    close();
}

// Closed while a Write reads its script, the window goes from sight at once but stays behind, out of
// the toolbar's reach, until the script is handed to the store.
void wScripts::closeEvent(QCloseEvent* event) {
    SecondaryWindow::closeEvent(event);
    if (!event->isAccepted() || !fWriting() || !testAttribute(Qt::WA_DeleteOnClose))
        return;
    setAttribute(Qt::WA_DeleteOnClose, false);
    gWindow.forget(this);
    sAfterWrite([this] { deleteLater(); });
}

void wScripts::pilClear_ButtonAction() {
    edtName->clear();
    sPutScript(QString());
}

// Half a script is never stored: the script is read in its turn among the field's edits.
void wScripts::pilWrite_ButtonAction() {
    if (edtName->text().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(kNoName);
        return;
    }
    auto write = std::make_shared<HeldWrite>(HeldWrite{mSelf, {}, false});
    mHeldWrite = write;
    edtScript->inOrder([this, name = edtName->text(), write] {
        write->started = true;
        sWriteScript(name, std::move(write->after));
    });
}

// The name and the list are emptied at once, as the list's rebuild empties them, and before the
// store's write starts, which would keep the store from the list. The script is taken out of its
// field as typed (a long one over turns, keys typed meanwhile waiting for the emptied field) and
// stored off the window's thread; the list shows the name once the write has ended. What waited for
// the script (a Delete, the closed window's end) follows once it is handed over; the window never goes
// before that.
void wScripts::sWriteScript(const QString& name, std::vector<std::function<void()>> after) {
    edtName->clear();
    ++mChoice;
    sFillScriptsList();
    for (std::function<void()>& action : after)
        mAfterWrite.push_back(std::move(action));
    edtScript->takeText([this, name](const QString& script) {
        mCodeBaseSQL_Cache::SQL_s_Cache_ScriptsWork(
            [name, script] { mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord(name, script); },
            [window = QPointer<wScripts>(this)] { sStoreChanged(window, &wScripts::sFillScriptsList); });
        while (!mAfterWrite.empty()) {
            const std::function<void()> action = std::move(mAfterWrite.front());
            mAfterWrite.pop_front();
            action();
        }
    });
}

bool wScripts::fWriting() const {
    return edtScript->changeUnderWay() && edtScript->changeKind() == platform::ScriptEdit::Change::Take;
}

// At once, unless a Write is reading its script: then once it has been handed to the store.
void wScripts::sAfterWrite(std::function<void()> action) {
    if (fWriting())
        mAfterWrite.push_back(std::move(action));
    else
        action();
}

// Once the store has changed: the window that asked follows as `follow` says, and one opened after
// it closed shows the names anew.
void wScripts::sStoreChanged(const QPointer<wScripts>& asker, void (wScripts::*follow)()) {
    if (wScripts* open = existing())
        (open->*(open == asker ? follow : &wScripts::sFillScriptsList))();
    refillMainPopup();
}

// The script is read off the window's thread; the field counts as loading it from the choice on, so
// that what the user does meanwhile follows it.
void wScripts::lstScripts_Change() {
    // With no row selected the empty name is looked up like any other; it finds no script.
    // A selection taken away (the list rebuilt) leaves the fields and their load as they are, and a
    // choice still being read stands.
    const QString name = lstScripts->Text();
    const bool chosen = lstScripts->ListIndex() >= 0;
    const quint64 choice = chosen ? ++mChoice : mChoice;
    auto record = std::make_shared<mCodeBaseSQL_Cache::RecordSetPtr>();
    // The choice names the field at once, so that a name typed while the script is read stays.
    if (chosen) {
        edtName->setText(name);
        edtScript->expectText();
    }
    mCodeBaseSQL_Cache::SQL_s_Cache_ScriptsWork(
        [name, record] { *record = mCodeBaseSQL_Cache::SQL_f_Cache_FetchScriptsRecord(name); },
        [window = QPointer<wScripts>(this), choice, chosen, record] {
            if (window && choice == window->mChoice)
                window->sShowScript(record->get(), chosen);
        });
}

// The last record wins; only its script goes into the field.
void wScripts::sShowScript(platform::RecordSet* record, bool expected) {
    std::optional<QString> script;
    if (record && !fEachRecord(*record, [&] {
            if (!expected)
                edtName->setText(record->idxText(1));
            script = record->idxText(2);
        }))
        return;
    if (expected)
        edtScript->putExpected(script);
    else if (script)
        edtScript->putText(*script);
}

// A Write that waited for the script it replaces is called off with the field's other edits, and so
// is a choice still being read: it would store or show other fields.
void wScripts::sPutScript(const QString& script) {
    ++mChoice;
    edtScript->putText(script);
}

void wScripts::edtScript_ChangeProgress(int percent) {
    grpServer->setTitle(edtScript->changeNote(percent));
}

// The framework's own menu would act on a script still going in at once; the Edit menu's items wait
// their turn.
bool wScripts::edtScript_MouseDown(const QPoint& position) {
    if (QMenu* edit = MainWindowHooks::fEditMenu())
        edit->popup(edtScript->viewport()->mapToGlobal(position));
    return false;
}

// The rows selected now go, in order with the writes before it, off the window's thread: a Write
// still reading its script, or waiting its turn, is stored first, as pressed. The list is rebuilt
// once it has ended.
void wScripts::pilDelete_ButtonAction() {
    QStringList names;
    if (!fEachSelectedRow(lstScripts, [&](int) { names << lstScripts->Text(); }))
        return;
    std::function<void()> deletion = [this, names] { sDeleteScripts(names); };
    if (const std::shared_ptr<HeldWrite> write = mHeldWrite.lock(); write && !write->started)
        write->after.push_back(std::move(deletion));
    else
        sAfterWrite(std::move(deletion));
}

void wScripts::sDeleteScripts(const QStringList& names) {
    mCodeBaseSQL_Cache::SQL_s_Cache_ScriptsWork(
        [names] {
            for (const QString& name : names)
                mCodeBaseSQL_Cache::SQL_s_Cache_DeleteScriptsRecord(name);
        },
        [window = QPointer<wScripts>(this)] { sStoreChanged(window, &wScripts::sBuildScriptsList); });
}

void wScripts::sBuildScriptsList() {
    edtName->clear();
    sPutScript(QString());
    sFillScriptsList();
}

// The list's rows alone, the stored names (their scripts are read only when chosen), read after the
// scripts' work asked before: a write under way keeps the store from a read beside it. The latest
// fill alone shows.
void wScripts::sFillScriptsList() {
    lstScripts->DeleteAllRows();
    const quint64 fill = ++mFill;
    mCodeBaseSQL_Cache::SQL_s_Cache_FetchScriptNames(
        [window = QPointer<wScripts>(this), fill](mCodeBaseSQL_Cache::RecordSetPtr records) {
            if (!window || fill != window->mFill || !records)
                return;
            window->fEachRecord(*records, [&] { window->lstScripts->AddRow(records->idxText(1)); });
        });
}

void wScripts::Event_Open() {
    sSetupWindow();
}

void wScripts::sSetupWindow() {
    sPlaceWithoutClose(btnClose);
    sBuildScriptsList();
}
