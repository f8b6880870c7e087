#include "windows/wSQLHistory.h"

#include "controls/PillButton.h"
#include "core/mCodebaseStd.h"
#include "core/mWindowPlacement.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "platform/SingleWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>

namespace {
platform::SingleWindow<wSQLHistory> gDrawer;

constexpr int kDesignWidth = 800;
constexpr int kDesignHeight = 137;
constexpr int kMinHeight = 119;
constexpr int kMaxHeight = 32000;
constexpr int kFilterLimit = 30;
constexpr int kRowHeight = 18;
// A search looks at rows for this long in one turn of the event loop, then lets the window answer.
constexpr qint64 kSearchSliceMs = 10;
const QString kRowsSuffix = QStringLiteral(" Rows");

// The drawer's content area, which lays its controls out again whenever the drawer's height changes.
class DrawerContent : public QWidget {
  public:
    using QWidget::QWidget;
    std::function<void()> onResize;
    QSize sizeHint() const override { return {kDesignWidth, kDesignHeight}; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

// The drawer's empty title bar. A plain widget would answer a height of -1, which the dock counts,
// leaving the drawer a pixel short of its content.
class NoTitle : public QWidget {
  public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {0, 0}; }
};
} // namespace

wSQLHistory* wSQLHistory::instance() {
    return gDrawer.instance([] { return new wSQLHistory(); },
                            [](wSQLHistory* drawer) { drawer->Event_Open(); });
}

wSQLHistory* wSQLHistory::existing() {
    return gDrawer.existing();
}

wSQLHistory::wSQLHistory() {
    setObjectName(QStringLiteral("wSQLHistory"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    const QStringList earlier =
        mCodebaseStd::sListenToSQLHistory([this](const QString& text) { addText(text); });
    for (const QString& text : earlier)
        lstSQLHistory->AddRow(text);
    if (!earlier.isEmpty())
        showCount();
}

wSQLHistory::~wSQLHistory() {
    mCodebaseStd::sStopListeningToSQLHistory();
}

void wSQLHistory::addText(const QString& text) {
    lstSQLHistory->InsertRow(0, text);
    // A search under way goes on where it was: the new row came after it began.
    if (mSearching->isActive())
        ++mSearchNext;
    showCount();
}

void wSQLHistory::showCount() {
    sttRows->setText(QString::number(lstSQLHistory->ListCount()) + kRowsSuffix);
}

QStringList wSQLHistory::texts() const {
    QStringList rows;
    for (int row = 0; row < lstSQLHistory->ListCount(); ++row)
        rows << lstSQLHistory->Cell(row, 0);
    return rows;
}

void wSQLHistory::Layout() {
    // A drawer: no title bar, and nothing lets the user close, float or move it.
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setTitleBarWidget(new NoTitle(this));
    setAllowedAreas(Qt::BottomDockWidgetArea);

    auto* content = new DrawerContent(this);
    content->onResize = [this] { placeControls(); };
    mContent = content;
    mContent->setMinimumSize(kDesignWidth, kMinHeight);
    mContent->setMaximumSize(kDesignWidth, kMaxHeight);
    mContent->resize(kDesignWidth, kDesignHeight);
    mContent->setFont(platform::smallSystemFont());
    setWidget(mContent);

    grpSQLHistory = new QGroupBox(QStringLiteral("SQL History"), mContent);
    grpSQLHistory->setObjectName(QStringLiteral("grpSQLHistory"));
    // The box starts just left of the drawer (its left edge hidden); its caption stays in view.
    grpSQLHistory->setStyleSheet(
        QStringLiteral("QGroupBox::title { subcontrol-origin: margin; left: 8px; }"));

    lstSQLHistory = new platform::ListBox(grpSQLHistory);
    lstSQLHistory->setObjectName(QStringLiteral("lstSQLHistory"));
    lstSQLHistory->setHasHeading(false);
    lstSQLHistory->setSelectionType(0);
    lstSQLHistory->setDefaultRowHeight(kRowHeight);
    lstSQLHistory->setGridLinesHorizontal(platform::ListBox::GridThinDotted);
    lstSQLHistory->setScrollBarVertical(true);
    lstSQLHistory->setScrollBarHorizontal(false);
    lstSQLHistory->setFocusPolicy(Qt::ClickFocus);
    lstSQLHistory->setDragEnabled(false);
    connect(lstSQLHistory, &platform::ListBox::DoubleClick, this, &wSQLHistory::lstSQLHistory_DoubleClick);

    sttRows = new QLabel(grpSQLHistory);
    sttRows->setObjectName(QStringLiteral("sttRows"));
    sttRows->setTextFormat(Qt::PlainText);

    edtFilter = new QLineEdit(grpSQLHistory);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    edtFilter->setMaxLength(kFilterLimit);
    edtFilter->setFocusPolicy(Qt::ClickFocus);

    mSearching = new QTimer(this);
    mSearching->setObjectName(QStringLiteral("searching"));
    mSearching->setSingleShot(true);
    mSearching->setInterval(0);
    connect(mSearching, &QTimer::timeout, this, &wSQLHistory::searchSlice);

    pilSearch = new PillButton(grpSQLHistory);
    pilSearch->setCaption(QStringLiteral("Search"));
    pilSearch->setObjectName(QStringLiteral("pilSearch"));
    connect(pilSearch, &PillButton::ButtonAction, this, &wSQLHistory::pilSearch_ButtonAction);
    // The box's style sheet would hand its controls the desktop's font, not the drawer's small one.
    for (QWidget* control : std::initializer_list<QWidget*>{lstSQLHistory, sttRows, edtFilter})
        control->setFont(mContent->font());

    placeControls();
}

// Design positions in drawer coordinates; the group box keeps all four edges, so the controls'
// bottom-bound positions follow the drawer's height.
void wSQLHistory::placeControls() {
    if (!pilSearch) // still being built
        return;
    const int height = std::max(mContent->height(), kMinHeight);
    const int grow = height - kDesignHeight;
    const QPoint groupOrigin(-3, 8);
    grpSQLHistory->setGeometry(groupOrigin.x(), groupOrigin.y(), 804, 128 + grow);
    auto place = [&](QWidget* w, int left, int top, int width, int h) {
        w->setGeometry(left - groupOrigin.x(), top - groupOrigin.y(), width, h);
    };
    place(lstSQLHistory, 5, 31, 788, 75 + grow);
    place(sttRows, 5, 111 + grow, 100, 20);
    place(edtFilter, 472, 109 + grow, 209, 22);
    place(pilSearch, 693, 112 + grow, 100, 18);
}

void wSQLHistory::attachTo(QMainWindow* window) {
    window->addDockWidget(Qt::BottomDockWidgetArea, this);
    // Docked, it would open at its minimum height; held at its design height until it first shows,
    // the main window is laid out around that height.
    mContent->setMinimumHeight(kDesignHeight);
    show();
}

void wSQLHistory::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    mContent->setMinimumHeight(kMinHeight);
}

void wSQLHistory::lstSQLHistory_DoubleClick() {
    const QString text = lstSQLHistory->Text();
    QApplication::clipboard()->setText(text);
    Q_EMIT EntryChosen(text);
}

// A second search replaces the one under way.
void wSQLHistory::pilSearch_ButtonAction() {
    mSearchText = edtFilter->text();
    mSearchNext = 0;
    mSearching->stop();
    searchSlice();
}

// Looks at the rows from the next one on, for one slice of time; a long history goes on in the next
// turn of the event loop, so that the window answers meanwhile.
void wSQLHistory::searchSlice() {
    QElapsedTimer slice;
    slice.start();
    while (mSearchNext < lstSQLHistory->ListCount()) {
        const int row = mSearchNext++;
        if (mSearchText.isEmpty())
            lstSQLHistory->setSelected(row, false);
        else if (lstSQLHistory->Cell(row, 0).contains(mSearchText, Qt::CaseInsensitive))
            lstSQLHistory->setSelected(row, true);
        if (slice.elapsed() >= kSearchSliceMs) {
            mSearching->start();
            return;
        }
    }
}

void wSQLHistory::Event_Open() {
    sGetWindowPosition();
}

void wSQLHistory::Event_Close() {
    sSetWindowPosition();
}

void wSQLHistory::closeEvent(QCloseEvent* event) {
    Event_Close();
    QDockWidget::closeEvent(event);
}

void wSQLHistory::sGetWindowPosition() {
    mWindowPlacement::sRestore(this, pWindowName);
}

void wSQLHistory::sSetWindowPosition() {
    mWindowPlacement::sStore(this, pWindowName);
}
