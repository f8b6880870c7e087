/*
 * Builds the Window Settings window and fills its list from the window-placement cache, one row
 * per stored record. The window is made through a single-instance holder: instance() builds it
 * once, then runs Event_Open and show, while existing() never builds. Delete removes the selected
 * placement by its name and refills the list. The slider sets this window's opacity, and the
 * slider's value is the transparency that sGetWindowPosition restores and sSetWindowPosition
 * stores with the placement.
 */
#include "windows/wViewWinSettings.h"

#include "core/mCodeBaseSQL_Cache.h"
#include "core/mWindowPlacement.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "platform/SingleWindow.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace {
platform::SingleWindow<wViewWinSettings> gWindow;

const QString kCaption = QStringLiteral("Window Settings");
constexpr platform::Locks kAllSides =
    platform::LockLeft | platform::LockTop | platform::LockRight | platform::LockBottom;
constexpr platform::Locks kRightBottom = platform::LockRight | platform::LockBottom;
} // namespace

wViewWinSettings* wViewWinSettings::instance() {
    // The second lambda opens and shows the window; per the header it runs only for a newly built
    // window.
    return gWindow.instance([] { return new wViewWinSettings(); },
                            [](wViewWinSettings* window) {
                                window->Event_Open();
                                window->show();
                            });
}

wViewWinSettings* wViewWinSettings::existing() {
    return gWindow.existing();
}

wViewWinSettings::wViewWinSettings()
    : SecondaryWindow(Qt::Window, QStringLiteral("wViewWinSettings"), QStringLiteral("wIViewWinSettings")) {
    Layout();
    CreateControls();
    connect(lstWindows, &platform::ListBox::Change, this, &wViewWinSettings::lstWindows_Change);
    connect(slideTransparency, &QSlider::valueChanged, this,
            &wViewWinSettings::slideTransparency_ValueChanged);
    connect(btnDelete, &QPushButton::clicked, this, &wViewWinSettings::btnDelete_Action);
}

wViewWinSettings::~wViewWinSettings() = default;

void wViewWinSettings::Layout() {
    sFrame(kCaption, Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint, {kDesignWidth, kDesignHeight},
           {kDesignWidth, kDesignHeight});
}

void wViewWinSettings::CreateControls() {
    grpBox1 = new QGroupBox(kCaption, this);
    grpBox1->setObjectName(QStringLiteral("grpBox1"));
    grpBox1->setFont(platform::smallSystemFont());
    platform::placeLocked(grpBox1, QRect(20, 14, 528, 213), kAllSides);

    lstWindows = new platform::ListBox(grpBox1);
    lstWindows->setObjectName(QStringLiteral("lstWindows"));
    lstWindows->setColumnCount(6);
    lstWindows->setColumnWidths(QStringLiteral("150"));
    lstWindows->setHasHeading(true);
    lstWindows->setSelectionType(0);
    lstWindows->setScrollBarVertical(true);
    lstWindows->setScrollBarHorizontal(false);
    lstWindows->setGridLinesVertical(platform::ListBox::GridThinSolid);
    lstWindows->setGridLinesHorizontal(platform::ListBox::GridNone);
    lstWindows->setColumnsResizable(false);
    lstWindows->setDragEnabled(false);
    lstWindows->setFont(platform::smallSystemFont());
    // The design rectangle is given in window coordinates; subtracting the group box's position
    // makes it relative to the box, which is the list's parent.
    platform::placeLocked(lstWindows, QRect(QPoint(25, 34) - grpBox1->pos(), QSize(518, 187)), kAllSides);

    slideTransparency = platform::transparencySlider(this);
    // Locked to the right and bottom edges, so the slider keeps its distance from the lower right
    // corner when the window's size changes.
    platform::placeLocked(slideTransparency, QRect(320, 240, 100, 16), kRightBottom);

    btnDelete = new QPushButton(QStringLiteral("Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setFont(platform::systemFont());
    btnDelete->setAutoDefault(false);
    // Stays disabled until a row is selected; see lstWindows_Change.
    btnDelete->setEnabled(false);
    platform::placeLocked(btnDelete, QRect(463, 234, 80, 22), kRightBottom);
}

void wViewWinSettings::lstWindows_Change() {
    // Once a placement was selected the button stays enabled; with no row selected it does nothing.
    if (!lstWindows->Text().isEmpty())
        btnDelete->setEnabled(true);
}

void wViewWinSettings::slideTransparency_ValueChanged() {
    // The value is read as a percentage: 100 gives full opacity 1.0, and 50 gives 0.5.
    setWindowOpacity(slideTransparency->value() / 100.0);
}

void wViewWinSettings::btnDelete_Action() {
    // Text() gives the first cell of the selected row, which is the placement's name, and is empty
    // when no row is selected.
    const QString key = lstWindows->Text();
    if (key.isEmpty())
        return;
    mCodeBaseSQL_Cache::SQL_s_Cache_DeleteWindowRecord(key);
    // Refilling drops the deleted row from the list.
    sShowWindows();
}

void wViewWinSettings::sShowWindows() {
    // The list is cleared before the fetch, so a failed fetch leaves it empty rather than showing
    // stale rows.
    lstWindows->DeleteAllRows();
    auto records = mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllWindowSettings();
    if (!records)
        return;
    // Record column 1 holds the name. Record columns 2 to 6 fill list columns 1 to 5, in the order
    // of kHeadings: Height, Width, Left, Top, TransP.
    fEachRecord(*records, [&] {
        lstWindows->AddRow(records->idxText(1));
        const int row = lstWindows->LastIndex();
        for (int column = 1; column <= 5; ++column)
            lstWindows->setCell(row, column, records->idxText(column + 1));
    });
}

void wViewWinSettings::Event_Open() {
    sGetWindowPosition();
    // The headings are set before sShowWindows adds the rows.
    lstWindows->setHeading(-1, kHeadings);
    sShowWindows();
}

void wViewWinSettings::sGetWindowPosition() {
    // sRestore places the window and answers the stored transparency.
    const int transparency = mWindowPlacement::sRestore(this, pWindowName, mWindowPlacement::Form::Full,
                                                        mWindowPlacement::Guard::Always);
    // Blocking the slider's signals keeps setValue from reaching slideTransparency_ValueChanged
    // and changing the opacity here.
    const QSignalBlocker quiet(slideTransparency);
    slideTransparency->setValue(transparency);
}

void wViewWinSettings::sSetWindowPosition() {
    // The slider's current value is stored as the transparency, so sGetWindowPosition can bring it
    // back on the next open.
    mWindowPlacement::sStore(this, pWindowName, slideTransparency->value(), mWindowPlacement::Guard::Always);
}
