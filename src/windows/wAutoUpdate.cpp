/*
 * The single download window that shows an updater's progress: a bold title, a progress bar, an
 * amount text and a Cancel button. Associate hands the window a checker and makes the window its
 * parent, so the checker lives until the window is deleted on close. The checker's events drive
 * the window through setTitle and setProgress. Closing, by Cancel or by the close box, first ends
 * the checker's transfer.
 */
#include "windows/wAutoUpdate.h"

#include "core/mCodeBaseGlv.h"
#include "platform/AccessibleWindow.h"
#include "platform/Dialogs.h"
#include "platform/SingleWindow.h"
#include "windows/cAutoUpdate.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
platform::SingleWindow<wAutoUpdate> gWindow;
const QString kTitle = QStringLiteral("Downloading ...");
constexpr int kWidth = 400;
constexpr int kHeight = 160;
} // namespace

wAutoUpdate* wAutoUpdate::instance() {
    return gWindow.instance([] { return new wAutoUpdate(); },
                            [](wAutoUpdate* window) {
                                window->Event_Open();
                                window->show();
                            });
}

wAutoUpdate* wAutoUpdate::existing() {
    return gWindow.existing();
}

wAutoUpdate::wAutoUpdate() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("wAutoUpdate"));
    // Deleting the window on close also deletes the checker that Associate made its child.
    setAttribute(Qt::WA_DeleteOnClose);
    platform::sMakeAccessibleWindow(this);
    Layout();
}

wAutoUpdate::~wAutoUpdate() = default;

void wAutoUpdate::Layout() {
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(kWidth, kHeight);

    stTitle = new QLabel(this);
    stTitle->setObjectName(QStringLiteral("stTitle"));
    stTitle->setTextFormat(Qt::PlainText); // the name comes from the update page
    QFont bold = stTitle->font();
    bold.setBold(true);
    stTitle->setFont(bold);
    stTitle->setGeometry(20, 38, 360, 20);

    pbDownload = new QProgressBar(this);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    // Starts at 0 of 100 until the first progress event sets the real maximum: the archive's size,
    // scaled down to fit an int.
    pbDownload->setRange(0, 100);
    pbDownload->setValue(0);
    pbDownload->setTextVisible(false);
    pbDownload->setGeometry(20, 70, 360, 20);

    stProgress = new QLabel(this);
    stProgress->setObjectName(QStringLiteral("stProgress"));
    stProgress->setTextFormat(Qt::PlainText);
    QFont small = stProgress->font();
    small.setPointSize(10);
    stProgress->setFont(small);
    stProgress->setGeometry(20, 92, 360, 20);

    btnCancel = new QPushButton(platform::kCancelCaption, this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    btnCancel->setDefault(false);
    btnCancel->setGeometry(300, 124, 80, 20);
    connect(btnCancel, &QPushButton::clicked, this, &wAutoUpdate::btnCancel_Action);
}

void wAutoUpdate::Event_Open() {
    // On platform code "L", Cancel is made 30 high. This runs once, when instance() first creates
    // the window.
    if (mCodeBaseGlv::GETpPlatform() == QLatin1String("L"))
        btnCancel->resize(btnCancel->width(), 30);
}

void wAutoUpdate::Associate(cAutoUpdate* updater) {
    // A different checker already held is ended and deleted later, so two downloads never feed one
    // window. The same checker passed again is simply kept.
    if (Updater && Updater != updater) {
        Updater->Close();
        Updater->deleteLater();
    }
    Updater = updater;
    updater->setParent(this);
}

void wAutoUpdate::setTitle(const QString& text) {
    stTitle->setText(text);
}

void wAutoUpdate::setProgress(int maximum, int value, const QString& amount) {
    // The maximum is set before the value, so a value above the old maximum is not rejected
    // against the old range.
    pbDownload->setMaximum(maximum);
    pbDownload->setValue(value);
    stProgress->setText(amount);
}

void wAutoUpdate::btnCancel_Action() {
    close();
}

// The close box does what Cancel does: the transfer ends with the window, so no later event of it
// can reach a window that no longer holds it.
void wAutoUpdate::closeEvent(QCloseEvent* event) {
    if (Updater)
        Updater->Close();
    event->accept();
}
