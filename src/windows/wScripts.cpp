#include "windows/wScripts.h"

#include "controls/PillButton.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mWindowPlacement.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"
#include "platform/LimitedTextEdit.h"
#include "platform/ListBox.h"
#include "windows/MainWindowHooks.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

namespace {
QPointer<wScripts> gInstance;

constexpr int kMaxSize = 32000;
const QString kFieldStyle = QStringLiteral("color: black; background: white;");

// A control inside a group box, placed by the window's coordinates.
template <typename Control> Control* inGroup(Control* control, QGroupBox* group, const QRect& inWindow) {
    control->setParent(group);
    control->setGeometry(inWindow.translated(-group->pos()));
    control->setFont(platform::smallSystemFont());
    return control;
}

PillButton* pill(QWidget* parent, const QString& name, const QString& caption, int left) {
    auto* p = new PillButton(parent);
    p->setObjectName(name);
    p->setCaption(caption);
    p->setGeometry(left, 428, 100, PillButton::kHeight);
    return p;
}

// The script as typed: line ends as "\n", and no-break spaces kept (a plain-text read would turn them
// into blanks, changing a string literal).
QString scriptText(const platform::LimitedTextEdit* edit) {
    QString text = edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void refillMainPopup() {
    MainWindowHooks::sScriptsChanged();
}
} // namespace

wScripts* wScripts::instance() {
    if (!gInstance) {
        gInstance = new wScripts();
        gInstance->Event_Open();
        gInstance->show();
    }
    return gInstance;
}

wScripts* wScripts::existing() {
    return gInstance;
}

void wScripts::Show() {
    show();
    raise();
    activateWindow();
}

// A window of its own in front of the main window, which it goes with.
wScripts::wScripts() : QWidget(MainWindowHooks::fMainWindow(), Qt::Window) {
    setObjectName(QStringLiteral("wScripts"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    connectHandlers();
}

wScripts::~wScripts() = default;

void wScripts::Layout() {
    setWindowTitle(QStringLiteral("Scripts"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(kDesignWidth, kDesignHeight);
    setMinimumSize(kMinWidth, kDesignHeight);
    setMaximumSize(kMaxSize, kMaxSize);
}

void wScripts::CreateControls() {
    grpStored = new QGroupBox(QStringLiteral("Scripts"), this);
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
    edtScript->setStyleSheet("QTextEdit { " + kFieldStyle + " }");
    edtScript->setAcceptRichText(false);
    edtScript->setTabChangesFocus(true);
    edtScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtScript->setTypingLimit(kScriptLimit);
    setTabOrder(edtName, edtScript);

    pilClear = pill(this, QStringLiteral("pilClear"), QStringLiteral("Clear"), 101);
    pilWrite = pill(this, QStringLiteral("pilWrite"), QStringLiteral("Write"), 213);
    pilDelete = pill(this, QStringLiteral("pilDelete"), QStringLiteral("Delete"), 325);

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFont(platform::systemFont());
    btnClose->setAutoDefault(false);
    btnClose->setDefault(false);
    btnClose->setFocusPolicy(Qt::ClickFocus);
    btnClose->setGeometry(690, 428, 80, 20);
}

void wScripts::connectHandlers() {
    connect(btnClose, &QPushButton::clicked, this, &wScripts::btnClose_Action);
    connect(lstScripts, &platform::ListBox::Change, this, &wScripts::lstScripts_Change);
    connect(pilClear, &PillButton::ButtonAction, this, &wScripts::pilClear_ButtonAction);
    connect(pilWrite, &PillButton::ButtonAction, this, &wScripts::pilWrite_ButtonAction);
    connect(pilDelete, &PillButton::ButtonAction, this, &wScripts::pilDelete_ButtonAction);
}

void wScripts::btnClose_Action() {
    close();
}

void wScripts::pilClear_ButtonAction() {
    edtName->clear();
    edtScript->clear();
}

void wScripts::pilWrite_ButtonAction() {
    if (edtName->text().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(kNoName);
        return;
    }
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord(edtName->text(), scriptText(edtScript));
    sBuildScriptsList();
    refillMainPopup();
}

void wScripts::lstScripts_Change() {
    // With no row selected the empty name is looked up like any other; it finds no script.
    auto record = mCodeBaseSQL_Cache::SQL_f_Cache_FetchScriptsRecord(lstScripts->Text());
    if (!record)
        return;
    QPointer<wScripts> self(this);
    for (record->moveFirst(); !record->eof(); record->moveNext()) {
        edtName->setText(record->idxText(1));
        edtScript->setPlainText(record->idxText(2));
        platform::yieldToFramework();
        if (!self)
            return;
    }
}

void wScripts::pilDelete_ButtonAction() {
    QPointer<wScripts> self(this);
    for (int row = 0; row < lstScripts->ListCount(); ++row) {
        if (!lstScripts->Selected(row))
            continue;
        mCodeBaseSQL_Cache::SQL_s_Cache_DeleteScriptsRecord(lstScripts->Text());
        platform::yieldToFramework();
        if (!self)
            return;
    }
    sBuildScriptsList();
    refillMainPopup();
}

void wScripts::sBuildScriptsList() {
    lstScripts->DeleteAllRows();
    edtName->clear();
    edtScript->clear();
    auto records = mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllScriptRecords();
    if (!records)
        return;
    QPointer<wScripts> self(this);
    for (records->moveFirst(); !records->eof(); records->moveNext()) {
        lstScripts->AddRow(records->idxText(1));
        platform::yieldToFramework();
        if (!self)
            return;
    }
}

void wScripts::Event_Open() {
    sSetupWindow();
}

void wScripts::sSetupWindow() {
    if (mWindowPlacement::fKept()) {
        btnClose->hide();
        sGetWindowPosition();
        btnClose->resize(btnClose->width(), btnClose->height() + 10);
    }
    sBuildScriptsList();
}

void wScripts::Event_Close() {
    sSetWindowPosition();
}

void wScripts::closeEvent(QCloseEvent* event) {
    Event_Close();
    event->accept();
}

void wScripts::sGetWindowPosition() {
    mWindowPlacement::sRestore(this, pWindowName, mWindowPlacement::Form::Full,
                               mWindowPlacement::Guard::OtherThanM);
}

void wScripts::sSetWindowPosition() {
    mWindowPlacement::sStore(this, pWindowName, 100, mWindowPlacement::Guard::OtherThanM);
}
