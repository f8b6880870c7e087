/*
 * Base for the secondary windows: each is parented to the main window, is deleted when closed, and
 * stores its placement under pWindowName on close. Helpers set the frame, build plain buttons and
 * the Clear, Write, Delete and Close row, and restore placement. The record and selection loops
 * run a callback per item and stop with false when a callback has destroyed the window.
 */
#include "windows/SecondaryWindow.h"

#include "controls/PillButton.h"
#include "core/mWindowPlacement.h"
#include "platform/AccessibleWindow.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "platform/SqliteDatabase.h"
#include "windows/MainWindowHooks.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>

namespace {
constexpr int kMaxSize = 32000;
constexpr int kPillWidth = 100;
constexpr int kPillStep = 112;
} // namespace

SecondaryWindow::SecondaryWindow(Qt::WindowType type, const QString& name, const QString& windowName)
    : QWidget(MainWindowHooks::fMainWindow(), type), pWindowName(windowName) {
    setObjectName(name);
    // Closing destroys the object, which is why the loops below watch for their own window going
    // away.
    setAttribute(Qt::WA_DeleteOnClose);
    platform::sMakeAccessibleWindow(this);
}

SecondaryWindow::~SecondaryWindow() = default;

void SecondaryWindow::Show() {
    show();
    raise();
    activateWindow();
}

void SecondaryWindow::sFrame(const QString& title, Qt::WindowFlags buttons, const QSize& design,
                             const QSize& minimum) {
    setWindowTitle(title);
    // Keeps the window type, replaces the other flags, and adds the requested title-bar buttons.
    setWindowFlags(windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | buttons);
    resize(design);
    setMinimumSize(minimum);
    // Lifts any upper bound, letting the window grow to 32000 pixels each way.
    setMaximumSize(kMaxSize, kMaxSize);
}

void SecondaryWindow::closeEvent(QCloseEvent* event) {
    // The position is stored before the close is accepted and the window deleted.
    Event_Close();
    event->accept();
}

void SecondaryWindow::Event_Close() {
    sSetWindowPosition();
}

void SecondaryWindow::sGetWindowPosition() {
    mWindowPlacement::sRestore(this, pWindowName, mWindowPlacement::Form::Full,
                               mWindowPlacement::Guard::OtherThanM);
}

void SecondaryWindow::sSetWindowPosition() {
    mWindowPlacement::sStore(this, pWindowName, 100, mWindowPlacement::Guard::OtherThanM);
}

void SecondaryWindow::sPlaceWithoutClose(QPushButton* close) {
    // When placement is not kept, the Close button stays visible and no position is restored.
    if (!mWindowPlacement::fKept())
        return;
    close->hide();
    sGetWindowPosition();
    // The hidden button's height grows by 10, for example from 20 to 30.
    close->resize(close->width(), close->height() + 10);
}

QPushButton* SecondaryWindow::fButton(const QString& name, const QString& caption, const QRect& place) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setFont(platform::systemFont());
    b->setAutoDefault(false);
    // Neither default nor auto-default, so Enter does not press the button.
    b->setDefault(false);
    b->setGeometry(place);
    return b;
}

std::tuple<PillButton*, PillButton*, PillButton*, QPushButton*>
SecondaryWindow::fEditButtons(int top, int left, int closeLeft) {
    auto pill = [&](const QString& name, const QString& caption, int index) {
        auto* p = new PillButton(this);
        p->setObjectName(name);
        p->setCaption(caption);
        // The pills sit at left, left+112 and left+224, each 100 wide, leaving 12 pixels between
        // them.
        p->setGeometry(left + index * kPillStep, top, kPillWidth, PillButton::kHeight);
        return p;
    };
    PillButton* clear = pill(QStringLiteral("pilClear"), QStringLiteral("Clear"), 0);
    PillButton* write = pill(QStringLiteral("pilWrite"), QStringLiteral("Write"), 1);
    PillButton* remove = pill(QStringLiteral("pilDelete"), QStringLiteral("Delete"), 2);
    QPushButton* close =
        fButton(QStringLiteral("btnClose"), QStringLiteral("Close"), QRect(closeLeft, top, 80, 20));
    // Tab skips Close; it takes focus only when clicked.
    close->setFocusPolicy(Qt::ClickFocus);
    return {clear, write, remove, close};
}

bool SecondaryWindow::fEachRecord(platform::RecordSet& records, const std::function<void()>& row) {
    QPointer<SecondaryWindow> self(this);
    for (records.moveFirst(); !records.eof(); records.moveNext()) {
        row();
        // A callback that closed the window has deleted this object, so the loop stops and reports
        // false.
        if (!self)
            return false;
    }
    return true;
}

bool SecondaryWindow::fEachSelectedRow(const platform::ListBox* list, const std::function<void(int)>& row) {
    QPointer<SecondaryWindow> self(this);
    // The count is read on each pass, so rows changed by the callback are seen.
    for (int index = 0; index < list->ListCount(); ++index) {
        if (!list->Selected(index))
            continue;
        row(index);
        if (!self)
            return false;
    }
    return true;
}
