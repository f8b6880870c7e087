#include "windows/wAbout.h"

#include "core/mCodeBaseGlv.h"
#include "core/mProgramInfo.h"
#include "core/mWindowPlacement.h"
#include "platform/Fonts.h"
#include "windows/MainWindowHooks.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
QPointer<wAbout> gInstance;

constexpr int kMaxSize = 32000;
const QString kTitle = QStringLiteral("About ...");
const QString kSeparator = QStringLiteral(" - ");

QLabel* centredText(QWidget* parent, const char* name, const QFont& font, const QRect& rect) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    label->setGeometry(rect);
    return label;
}
} // namespace

wAbout* wAbout::instance() {
    if (!gInstance) {
        gInstance = new wAbout();
        gInstance->Event_Open();
    }
    return gInstance;
}

wAbout* wAbout::existing() {
    return gInstance;
}

// A small dialog window over the main window, which it goes with.
wAbout::wAbout() : QWidget(MainWindowHooks::fMainWindow(), Qt::Dialog) {
    setObjectName(QStringLiteral("wAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    connect(btnClose, &QPushButton::clicked, this, &wAbout::btnClose_Action);
}

wAbout::~wAbout() = default;

void wAbout::Layout() {
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(kDesignWidth, kDesignHeight);
    setMinimumSize(kDesignWidth, kDesignHeight);
    setMaximumSize(kMaxSize, kMaxSize);
}

void wAbout::CreateControls() {
    QFont bold = platform::systemFont();
    bold.setBold(true);
    sttProgramName = centredText(this, "sttProgramName", bold, QRect(20, 14, 260, 20));
    sttProgramSubName = centredText(this, "sttProgramSubName", bold, QRect(20, 40, 260, 20));
    sttVersion = centredText(this, "sttVersion", platform::smallSystemFont(), QRect(20, 104, 260, 20));

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFont(platform::systemFont());
    btnClose->setAutoDefault(false);
    btnClose->setDefault(false);
    btnClose->setFocusPolicy(Qt::NoFocus);
    btnClose->setGeometry(110, 136, 80, 20);
}

QString wAbout::fVersionLine() {
    return mProgramInfo::GETpProgramVersion() + kSeparator + mCodeBaseGlv::GETpPlatform() + kSeparator +
           mProgramInfo::GETpProgramBuild();
}

void wAbout::btnClose_Action() {
    close();
}

void wAbout::Event_Open() {
    sGetWindowPosition();
    if (mWindowPlacement::fKept()) {
        btnClose->hide();
        resize(width(), kHeightWithoutButton);
    }
    sttProgramName->setText(mProgramInfo::GETpProgramName());
    sttProgramSubName->setText(mProgramInfo::GETpProgramSubName());
    sttVersion->setText(fVersionLine());
}

void wAbout::Event_Close() {
    sSetWindowPosition();
}

void wAbout::closeEvent(QCloseEvent* event) {
    Event_Close();
    event->accept();
}

// The full form: the stored size too, never below the design size.
void wAbout::sGetWindowPosition() {
    if (!mWindowPlacement::fKept())
        return;
    mWindowPlacement::sRestore(this, pWindowName);
    resize(std::max(mCodeBaseGlv::GETpWinWidth(), kDesignWidth),
           std::max(mCodeBaseGlv::GETpWinHeight(), kDesignHeight));
}

void wAbout::sSetWindowPosition() {
    mWindowPlacement::sStore(this, pWindowName);
}
