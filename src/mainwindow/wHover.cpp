#include "mainwindow/wHover.h"

#include "platform/EdgeLocks.h"
#include "platform/ScreenFit.h"
#include "platform/SingleWindow.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>

namespace {
platform::SingleWindow<wHover> gWindow;

constexpr int kWidth = 300;
constexpr int kMinHeight = 30;
// The design's text size, in pixels: 38 characters of a fixed-pitch font fill the 286-pixel line.
constexpr int kTextPixels = 12;

// A static text that breaks its lines at any character (a long value without blanks included) and
// keeps the value's own line ends.
class HoverText : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, shownPart());
    }

  private:
    // The start of the text that can fill the box: laying out all of a value of megabytes at each
    // paint would stall the window for what no one sees.
    QString shownPart() const {
        const QFontMetrics metrics(font());
        const qsizetype lines = contentsRect().height() / std::max(1, metrics.lineSpacing()) + 1;
        const qsizetype perLine = contentsRect().width() / std::max(1, metrics.horizontalAdvance(u'.')) + 1;
        return text().left(lines * (perLine + 1));
    }
};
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
    setFixedSize(kWidth, kMinHeight);
    // Black text as designed, so on a light ground whatever the desktop's colours.
    QPalette paper = palette();
    paper.setColor(QPalette::Window, Qt::white);
    paper.setColor(QPalette::WindowText, Qt::black);
    setPalette(paper);
    setAutoFillBackground(true);
    sttHover = new HoverText(this);
    sttHover->setObjectName(QStringLiteral("sttHover"));
    sttHover->setTextFormat(Qt::PlainText);
    sttHover->setWordWrap(true);
    sttHover->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont monaco(QStringLiteral("Monaco"));
    monaco.setStyleHint(QFont::Monospace);
    monaco.setFixedPitch(true);
    monaco.setPixelSize(kTextPixels);
    sttHover->setFont(monaco);
    platform::placeLocked(sttHover, QRect(7, 8, 286, 14),
                          platform::LockLeft | platform::LockTop | platform::LockRight |
                              platform::LockBottom);
}

void wHover::sPlace(const QPoint& at, int height) {
    const QMargins frame = platform::fFrameMargins(this);
    QRect placed(at, QSize(kWidth, std::max(height, kMinHeight)).grownBy(frame));
    const QList<QRect> areas = platform::availableScreenAreas();
    if (!areas.isEmpty())
        placed = platform::fFittedFrame(placed, QSize(kWidth, kMinHeight).grownBy(frame),
                                        platform::fAreaOf(placed, areas));
    setFixedSize(placed.size().shrunkBy(frame));
    move(placed.topLeft());
}
