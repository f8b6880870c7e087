#include "mainwindow/wHover.h"

#include "platform/EdgeLocks.h"
#include "platform/SingleWindow.h"

#include <QLabel>

namespace {
platform::SingleWindow<wHover> gWindow;
} // namespace

wHover* wHover::instance() {
    return gWindow.instance([] { return new wHover(); }, [](wHover* window) { window->show(); });
}

wHover* wHover::existing() {
    return gWindow.existing();
}

wHover::wHover()
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("wHover"));
    setWindowTitle(QStringLiteral("Cell Contents"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(300, 30);
    setMinimumSize(300, 30);
    setMaximumWidth(300);
    sttHover = new QLabel(this);
    sttHover->setObjectName(QStringLiteral("sttHover"));
    sttHover->setTextFormat(Qt::PlainText);
    sttHover->setWordWrap(true);
    sttHover->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont monaco(QStringLiteral("Monaco"));
    monaco.setStyleHint(QFont::Monospace);
    monaco.setPointSize(12);
    sttHover->setFont(monaco);
    platform::placeLocked(sttHover, QRect(7, 8, 286, 14),
                          platform::LockLeft | platform::LockTop | platform::LockRight |
                              platform::LockBottom);
}
