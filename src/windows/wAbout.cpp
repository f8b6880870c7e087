/*
 * Builds and fills the single About window. The constructor lays out a fixed-size dialog with
 * three centred labels and a Close button. The window is made only through instance(), whose
 * second function runs Event_Open on the new window. Event_Open reads the kept placement first, so
 * the button can be hidden and the window made taller before the labels get their text from the
 * program info.
 */
#include "windows/wAbout.h"

#include "core/mCodeBaseGlv.h"
#include "core/mProgramInfo.h"
#include "core/mWindowPlacement.h"
#include "platform/Fonts.h"
#include "platform/SingleWindow.h"

#include <QLabel>
#include <QPushButton>

namespace {
platform::SingleWindow<wAbout> gWindow;

const QString kTitle = QStringLiteral("About ...");
const QString kSeparator = QStringLiteral(" - ");

QLabel* centredText(QWidget* parent, const char* name, const QFont& font, const QRect& rect) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so names from the program info are shown exactly as written and never read as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    label->setGeometry(rect);
    return label;
}
} // namespace

wAbout* wAbout::instance() {
    return gWindow.instance([] { return new wAbout(); }, [](wAbout* window) { window->Event_Open(); });
}

wAbout* wAbout::existing() {
    return gWindow.existing();
}

// A small dialog window.
wAbout::wAbout() : SecondaryWindow(Qt::Dialog, QStringLiteral("wAbout"), QStringLiteral("wAbout")) {
    Layout();
    CreateControls();
    connect(btnClose, &QPushButton::clicked, this, &wAbout::btnClose_Action);
}

wAbout::~wAbout() = default;

void wAbout::Layout() {
    // The design and minimum sizes are the same, so the window opens at 300 by 176 and cannot be
    // made smaller than that.
    sFrame(kTitle, Qt::WindowCloseButtonHint, {kDesignWidth, kDesignHeight}, {kDesignWidth, kDesignHeight});
}

void wAbout::CreateControls() {
    QFont bold = platform::systemFont();
    bold.setBold(true);
    sttProgramName = centredText(this, "sttProgramName", bold, QRect(20, 14, 260, 20));
    sttProgramSubName = centredText(this, "sttProgramSubName", bold, QRect(20, 40, 260, 20));
    sttVersion = centredText(this, "sttVersion", platform::smallSystemFont(), QRect(20, 104, 260, 20));

    btnClose = fButton(QStringLiteral("btnClose"), QStringLiteral("Close"), QRect(110, 136, 80, 20));
    btnClose->setFocusPolicy(Qt::NoFocus);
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
    // With a kept placement, Close is hidden and the height becomes 296. Only then is the window
    // handed to sKeepOnScreen, so that the taller size is the one placed.
    if (mWindowPlacement::fKept()) {
        btnClose->hide();
        resize(width(), kHeightWithoutButton);
        mWindowPlacement::sKeepOnScreen(this);
    }
    sttProgramName->setText(mProgramInfo::GETpProgramName());
    sttProgramSubName->setText(mProgramInfo::GETpProgramSubName());
    sttVersion->setText(fVersionLine());
}
