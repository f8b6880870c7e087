/*
 * The Servers window keeps database connection settings: a Credentials group whose visible fields
 * follow the chosen type, and a list of the stored servers. Choosing a row reads its settings
 * record at once and shows it, then asks for its password in the background. A counter drops an
 * answer that arrives after another choice, a Clear or a rebuild. Write pressed during that read
 * waits for the answer. Write and Delete rebuild the list and tell the main window that its
 * servers popup must be filled again. Focus leaving four of the fields changes their case.
 */
#include "windows/wServers.h"

#include "controls/PillButton.h"
#include "core/DatabaseKind.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mStoredPasswords.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "platform/Modals.h"
#include "platform/SingleWindow.h"
#include "windows/MainWindowHooks.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {
// The one window that instance() and existing() hand out.
platform::SingleWindow<wServers> gWindow;

// Used as the path label's caption and put back on it when the type switches to a Host layout.
const QString kHostCaption = QStringLiteral("Host");
// Captions both the browse button and the path label in the File layout.
const QString kFileCaption = QStringLiteral("File");
const QString kAnyFile = QStringLiteral("All Files (*)");

// A control inside a group box, placed by the window's coordinates.
template <typename Control> Control* inGroup(Control* control, QGroupBox* group, const QRect& inWindow) {
    // Controls are placed in window coordinates and moved by the group's offset. For example,
    // edtDescription at window (101, 72) inside grpServer at (20, 14) lands at (81, 58) in the
    // group.
    control->setParent(group);
    control->setGeometry(inWindow.translated(-group->pos()));
    return control;
}

QLabel* label(const QString& name, const QString& caption) {
    // Created without a parent; inGroup gives it one.
    auto* l = new QLabel(caption);
    l->setObjectName(name);
    l->setFont(platform::smallSystemFont());
    return l;
}

QLineEdit* field(const QString& name, int typingLimit) {
    auto* f = new QLineEdit();
    f->setObjectName(name);
    f->setFont(platform::smallSystemFont());
    f->setStyleSheet(QStringLiteral("QLineEdit { color: black; background: white; }"));
    // The limit comes from the caller: 5 for the port and the hidden type field, 40 for the
    // others.
    platform::setTypingLimit(f, typingLimit);
    return f;
}

// Replaces the field's text by its upper- or lower-case form once the user has edited it; text set
// by the window stays as it is.
void applyCaseRule(QLineEdit* field, bool upper) {
    // QLineEdit::setText clears the modified flag, including the setText below. A field loaded
    // from a record, or already converted, is left alone until the user edits it again.
    if (!field->isModified())
        return;
    field->setText(upper ? field->text().toUpper() : field->text().toLower());
}

void refillMainPopup() {
    // The main window's servers popup depends on the stored settings, so every change to the store
    // calls this.
    MainWindowHooks::sServersChanged();
}
} // namespace

wServers* wServers::instance() {
    // On first use the window is built, then Event_Open fills the type popup and the server list
    // before it is shown.
    return gWindow.instance([] { return new wServers(); },
                            [](wServers* window) {
                                window->Event_Open();
                                window->show();
                            });
}

wServers* wServers::existing() {
    return gWindow.existing();
}

const QStringList& wServers::fTypes() {
    // Oracle and SQLite take their captions from DatabaseKinds, so fLayoutFor can map them back to
    // a kind; the other five are plain text.
    static const QStringList types{DatabaseKinds::fCaption(DatabaseKind::Oracle),
                                   QStringLiteral("Oracle 8i"),
                                   DatabaseKinds::fCaption(DatabaseKind::SQLite),
                                   QStringLiteral("PostgreSQL"),
                                   QStringLiteral("Other SQL"),
                                   QStringLiteral("SQL Server"),
                                   QStringLiteral("MySQL")};
    return types;
}

// The popup caption chooses which fields appear. Oracle gets the host fields and SQLite gets a
// file path. Any caption that fFromCaption maps to another kind, or to no kind, gets no extra
// fields.
wServers::FieldLayout wServers::fLayoutFor(const QString& type) {
    const std::optional<DatabaseKind> kind = DatabaseKinds::fFromCaption(type);
    if (kind == DatabaseKind::Oracle)
        return FieldLayout::Host;
    if (kind == DatabaseKind::SQLite)
        return FieldLayout::File;
    return FieldLayout::None;
}

wServers::wServers() : SecondaryWindow(Qt::Window, QStringLiteral("wServers"), QStringLiteral("wServers")) {
    // The frame must be set before the controls are placed, and the controls must exist before
    // their signals are connected.
    Layout();
    CreateControls();
    connectHandlers();
}

wServers::~wServers() = default;

void wServers::Layout() {
    sFrame(QStringLiteral("Servers"), Qt::WindowCloseButtonHint, {kDesignWidth, kDesignHeight},
           {kDesignWidth, kDesignHeight});
}

void wServers::CreateControls() {
    createCredentials();
    createStoredList();
    createButtons();
    // The window starts with only Type and Description visible; the other fields appear once a
    // type is picked.
    sMakeAllInvisible();
    setTabOrder(edtDescription, edtIPAddress);
    setTabOrder(edtIPAddress, edtPort);
    setTabOrder(edtPort, edtDBName);
    setTabOrder(edtDBName, edtUserName);
    setTabOrder(edtUserName, edtPassword);
    // The tab chain ends at the type popup; edtType and bbFile take no focus, so they stay out of
    // it.
    setTabOrder(edtPassword, popupTYPE);
}

void wServers::createCredentials() {
    grpServer = new QGroupBox(QStringLiteral("Credentials"), this);
    grpServer->setObjectName(QStringLiteral("grpServer"));
    grpServer->setFont(platform::smallSystemFont());
    grpServer->setGeometry(20, 14, 300, 257);

    sttType = inGroup(label("sttType", QStringLiteral("Type")), grpServer, {30, 41, 67, 20});
    popupTYPE = inGroup(new QComboBox(), grpServer, QRect(101, 41, 205, 20));
    popupTYPE->setObjectName(QStringLiteral("popupTYPE"));
    popupTYPE->setFont(platform::systemFont());
    // A hidden field that holds the chosen type. Write stores its text, and the layout and case
    // rules read it.
    edtType = inGroup(field("edtType", 5), grpServer, {66, 42, 23, 22});
    edtType->setFocusPolicy(Qt::NoFocus);
    edtType->hide();

    sttDesc = inGroup(label("sttDesc", QStringLiteral("Description")), grpServer, {30, 72, 67, 20});
    edtDescription = inGroup(field("edtDescription", 40), grpServer, {101, 72, 205, 22});
    sttIPAddress = inGroup(label("sttIPAddress", kHostCaption), grpServer, {30, 104, 59, 20});
    edtIPAddress = inGroup(field("edtIPAddress", 40), grpServer, {101, 104, 162, 22});
    // Shown only in the File layout, where the path field is disabled, so the path comes only from
    // this button's dialog or from a stored record.
    bbFile = inGroup(new QToolButton(), grpServer, QRect(275, 104, 31, 22));
    bbFile->setObjectName(QStringLiteral("bbFile"));
    bbFile->setText(kFileCaption);
    bbFile->setFont(platform::smallSystemFont());
    bbFile->setFocusPolicy(Qt::NoFocus);
    sttPort = inGroup(label("sttPort", QStringLiteral("Port")), grpServer, {30, 136, 24, 20});
    edtPort = inGroup(field("edtPort", 5), grpServer, {101, 136, 44, 22});
    sttDBName = inGroup(label("sttDBName", QStringLiteral("DB Name")), grpServer, {30, 168, 50, 20});
    edtDBName = inGroup(field("edtDBName", 40), grpServer, {101, 168, 205, 22});
    sttUser = inGroup(label("sttUser", QStringLiteral("User Name")), grpServer, {30, 202, 59, 20});
    edtUserName = inGroup(field("edtUserName", 40), grpServer, {101, 202, 205, 22});
    sttPassword = inGroup(label("sttPassword", QStringLiteral("Password")), grpServer, {30, 234, 59, 20});
    edtPassword = inGroup(field("edtPassword", 40), grpServer, {101, 234, 205, 22});
    edtPassword->setEchoMode(QLineEdit::Password);
}

void wServers::createStoredList() {
    grpStored = new QGroupBox(QStringLiteral("Stored Servers"), this);
    grpStored->setObjectName(QStringLiteral("grpStored"));
    grpStored->setFont(platform::smallSystemFont());
    grpStored->setGeometry(332, 14, 449, 257);

    lstServers = inGroup(new platform::ListBox(), grpStored, QRect(340, 41, 434, 223));
    lstServers->setObjectName(QStringLiteral("lstServers"));
    lstServers->setColumnCount(4);
    // Four columns hold description, type, host and port, as sBuildServersList fills them.
    lstServers->setColumnWidths(QStringLiteral("120,120,120,*"));
    lstServers->setHasHeading(false);
    lstServers->setSelectionType(0);
    lstServers->setDefaultRowHeight(17);
    lstServers->setFont(platform::smallSystemFont());
    lstServers->setGridLinesVertical(platform::ListBox::GridThinSolid);
    lstServers->setGridLinesHorizontal(platform::ListBox::GridNone);
    lstServers->setScrollBarVertical(true);
    lstServers->setScrollBarHorizontal(false);
    lstServers->setDragEnabled(false);
    lstServers->setFocusPolicy(Qt::ClickFocus);
}

void wServers::createButtons() {
    std::tie(pilClear, pilWrite, pilDelete, btnClose) = fEditButtons(283, 340, 694);
}

void wServers::connectHandlers() {
    connect(btnClose, &QPushButton::clicked, this, &wServers::btnClose_Action);
    connect(bbFile, &QToolButton::clicked, this, &wServers::bbFile_Action);
    // A pick of the row already shown counts too: it fills the type field again.
    connect(popupTYPE, &QComboBox::activated, this, &wServers::popupTYPE_Change);
    connect(lstServers, &platform::ListBox::Change, this, &wServers::lstServers_Change);
    connect(pilClear, &PillButton::ButtonAction, this, &wServers::pilClear_ButtonAction);
    connect(pilWrite, &PillButton::ButtonAction, this, &wServers::pilWrite_ButtonAction);
    connect(pilDelete, &PillButton::ButtonAction, this, &wServers::pilDelete_ButtonAction);
    // Only these four fields get case rules on losing focus; user name and password keep what was
    // typed.
    for (QLineEdit* f : {edtDescription, edtIPAddress, edtPort, edtDBName})
        f->installEventFilter(this);
}

// A field whose window merely goes to the back keeps its focus within the window: only a focus
// that moves on counts as leaving the field.
bool wServers::eventFilter(QObject* watched, QEvent* event) {
    const auto* focus = event->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(event) : nullptr;
    // PopupFocusReason is treated the same way: a popup taking focus has not moved the focus on to
    // another field.
    if (focus && focus->reason() != Qt::ActiveWindowFocusReason && focus->reason() != Qt::PopupFocusReason) {
        if (watched == edtDescription)
            edtDescription_LostFocus();
        else if (watched == edtIPAddress)
            edtIPAddress_LostFocus();
        else if (watched == edtPort)
            edtPort_LostFocus();
        else if (watched == edtDBName)
            edtDBName_LostFocus();
    }
    // The filter never consumes an event, so each field still handles its own focus-out.
    return QWidget::eventFilter(watched, event);
}

void wServers::btnClose_Action() {
    close();
}

void wServers::edtDBName_LostFocus() {
    applyCaseRule(edtDBName, true);
}

void wServers::edtPort_LostFocus() {
    applyCaseRule(edtPort, true);
}

// In the Host layout the host name is lower-cased; the other three fields are upper-cased.
void wServers::edtIPAddress_LostFocus() {
    // A SQLite file's path keeps its letters: file names are case-sensitive.
    if (fLayoutFor(edtType->text()) == FieldLayout::File)
        return;
    applyCaseRule(edtIPAddress, false);
}

void wServers::edtDescription_LostFocus() {
    applyCaseRule(edtDescription, true);
}

void wServers::sMakeAllInvisible() {
    // Hides eleven widgets, leaving only Type and Description. Hidden fields keep their text and
    // are still stored by Write.
    for (QWidget* w :
         std::initializer_list<QWidget*>{sttIPAddress, edtIPAddress, bbFile, sttPort, edtPort, sttDBName,
                                         edtDBName, sttUser, edtUserName, sttPassword, edtPassword})
        w->hide();
}

void wServers::popupTYPE_Change() {
    // The popup's text is copied first because fLayoutFor and Write both read edtType, not the
    // popup.
    edtType->setText(popupTYPE->currentText());
    sMakeAllInvisible();
    switch (fLayoutFor(edtType->text())) {
    case FieldLayout::Host:
        sttIPAddress->setText(kHostCaption);
        edtIPAddress->setEnabled(true);
        // The Host layout shows every field except the browse button.
        for (QWidget* w :
             std::initializer_list<QWidget*>{sttIPAddress, edtIPAddress, sttPort, edtPort, sttDBName,
                                             edtDBName, sttUser, edtUserName, sttPassword, edtPassword})
            w->show();
        break;
    case FieldLayout::File:
        sttIPAddress->setText(kFileCaption);
        // The path field is disabled in the File layout, so a path can only change through bbFile.
        edtIPAddress->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{sttIPAddress, edtIPAddress, bbFile})
            w->show();
        break;
    case FieldLayout::None:
        break;
    }
}

void wServers::bbFile_Action() {
    const QString chosen = platform::dialogs().openFile(this, QString(), kAnyFile);
    // An empty result means the dialog was cancelled; the field keeps its path.
    if (chosen.isEmpty())
        return;
    edtIPAddress->setText(QFileInfo(chosen).absoluteFilePath());
}

void wServers::clearFields() {
    // The read is stopped first, so a password answer still pending cannot refill the emptied
    // password field.
    stopReadingPassword();
    for (QLineEdit* f : {edtDescription, edtIPAddress, edtPort, edtDBName, edtUserName, edtPassword})
        f->clear();
}

void wServers::setReadingPassword(bool reading) {
    // The password field is read-only while the read is pending, so nothing typed there is
    // overwritten by the answer.
    mReadingPassword = reading;
    edtPassword->setReadOnly(reading);
}

// What the fields show no longer comes from the server being read: its answer is dropped.
void wServers::stopReadingPassword() {
    // A pending answer compares the value it captured with this counter and is dropped once the
    // two differ.
    ++mPasswordRead;
    mWriteWhenRead = false;
    mPasswordUnread = false;
    setReadingPassword(false);
}

void wServers::pilClear_ButtonAction() {
    clearFields();
}

void wServers::pilWrite_ButtonAction() {
    // The fields are written once the password is in: never the empty field of a read under way.
    if (mReadingPassword) {
        // Checks wait until the answer arrives. The answer then calls this method again with the
        // loaded password in place.
        mWriteWhenRead = true;
        return;
    }
    if (edtDescription->text().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(kNoDescription);
        return;
    }
    if (edtType->text().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(kNoType);
        return;
    }
    // In the File layout this field holds the SQLite path, so a missing path also shows kNoHost.
    if (edtIPAddress->text().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(kNoHost);
        return;
    }
    // A password the keyring did not give stays as it is stored, unless the user typed another.
    const bool keepStoredPassword = mPasswordUnread && !edtPassword->isModified();
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord({.name = edtDescription->text(),
                                                          .type = edtType->text(),
                                                          .logon = {.host = edtIPAddress->text(),
                                                                    .port = edtPort->text(),
                                                                    .database = edtDBName->text(),
                                                                    .user = edtUserName->text(),
                                                                    .password = edtPassword->text()}},
                                                         keepStoredPassword);
    // The rebuild empties the fields and stops any password read.
    sBuildServersList();
    refillMainPopup();
}

void wServers::lstServers_Change() {
    const QString name = lstServers->Text();
    // No row selected, or a row with no description, empties the fields.
    if (name.isEmpty()) {
        clearFields();
        return;
    }
    auto record = mCodeBaseSQL_Cache::SQL_f_Cache_FetchSettingsRecord(name);
    // A name with no record leaves the fields, and any read still pending, as they are.
    if (!record)
        return;
    // Any earlier answer is dropped before the new server is shown.
    stopReadingPassword();
    showServer(*record);
    // The password comes from the keyring: shown when it answers, unless another server was chosen
    // or the fields were cleared meanwhile.
    setReadingPassword(true);
    // Taken after stopReadingPassword's increment, so only this read's answer matches.
    const quint64 read = mPasswordRead;
    mCodeBaseSQL_Cache::SQL_s_Cache_ReadPasswords(
        std::move(record), [self = QPointer<wServers>(this), read](mCodeBaseSQL_Cache::RecordSetPtr servers) {
            // The QPointer is null once the window has been destroyed; the answer is then ignored.
            if (!self || self->mPasswordRead != read)
                return;
            self->setReadingPassword(false);
            // Recorded so that a later Write keeps the stored password when the keyring did not
            // answer.
            self->mPasswordUnread = mStoredPasswords::fLastLoadUnanswered();
            if (servers)
                self->showPassword(*servers);
            // Its messages, if any, wait for a dialog on screen to close.
            if (std::exchange(self->mWriteWhenRead, false))
                platform::sWhenNoModal([self] {
                    if (self)
                        self->pilWrite_ButtonAction();
                });
        });
}

// The servers of one name: a row or so, shown without a turn of the event loop between them.
void wServers::showServer(platform::RecordSet& record) {
    // Each row overwrites the fields, so the last row is what stays.
    for (record.moveFirst(); !record.eof(); record.moveNext()) {
        edtDescription->setText(record.idxText(1));
        edtType->setText(record.idxText(2));
        edtIPAddress->setText(record.idxText(3));
        edtPort->setText(record.idxText(4));
        edtDBName->setText(record.idxText(5));
        edtUserName->setText(record.idxText(6));
        // The stored password column is shown until the keyring's answer replaces it.
        edtPassword->setText(record.idxText(7));
    }
    // A stored type that is no row of the popup leaves the popup and the layout as they are.
    for (int row = 0; row < popupTYPE->count(); ++row)
        if (popupTYPE->itemData(row).toString().compare(edtType->text(), Qt::CaseInsensitive) == 0)
            selectTypeRow(row);
}

// Only the password column is taken from the answer; the last row wins.
void wServers::showPassword(platform::RecordSet& record) {
    for (record.moveFirst(); !record.eof(); record.moveNext())
        edtPassword->setText(record.idxText(7));
}

void wServers::selectTypeRow(int row) {
    // setCurrentIndex does not emit activated, so the layout is applied here. popupTYPE_Change
    // also sets edtType to the popup's own casing of the type.
    popupTYPE->setCurrentIndex(row);
    popupTYPE_Change();
}

void wServers::pilDelete_ButtonAction() {
    // Each selected row is deleted by its first column, the description. When fEachSelectedRow
    // reports false, the list and the main popup are left unchanged.
    if (!fEachSelectedRow(lstServers, [this](int row) {
            mCodeBaseSQL_Cache::SQL_s_Cache_DeleteSettingsRecord(lstServers->Cell(row, 0));
        }))
        return;
    sBuildServersList();
    refillMainPopup();
}

void wServers::sBuildTypesPopup() {
    // Each item's data is its caption; showServer matches stored types against this data.
    for (const QString& type : fTypes())
        popupTYPE->addItem(type, type);
    // Nothing is chosen until the user picks a type: the layout and the type field start empty.
    popupTYPE->setCurrentIndex(-1);
}

void wServers::sBuildServersList() {
    // The read is stopped before the rows and fields are emptied, so a late answer cannot fill a
    // cleared window.
    stopReadingPassword();
    lstServers->DeleteAllRows();
    // edtType is emptied too, but the popup's current row and the visible layout stay as they
    // were.
    for (QLineEdit* f : {edtType, edtDBName, edtDescription, edtIPAddress, edtPassword, edtPort, edtUserName})
        f->clear();
    auto records = mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllSettingsRecords();
    if (!records)
        return;
    fEachRecord(*records, [&] {
        // Columns 1 to 4 of each record are description, type, host and port, the same order
        // showServer uses.
        lstServers->AddRow(
            {records->idxText(1), records->idxText(2), records->idxText(3), records->idxText(4)});
    });
}

void wServers::Event_Open() {
    sSetupWindow();
}

void wServers::sSetupWindow() {
    // The type popup is filled before the list because showServer matches a stored type against
    // the popup's rows.
    sPlaceWithoutClose(btnClose);
    sBuildTypesPopup();
    sBuildServersList();
}
