/*
 * Builds a tab bar and a stacked widget as siblings, with one blank page per caption; choosing a
 * tab shows its page and emits Change. The stack and every page cover the whole panel. The bar is
 * centred at the top and raised above them, and the frame is painted from half the bar's height
 * down so the tabs sit across its top edge.
 */
#include "platform/TabPanel.h"

#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace platform {

TabPanel::TabPanel(const QStringList& tabs, bool smallTabs, QWidget* parent)
    : QWidget(parent), mBar(new QTabBar(this)), mPages(new QStackedWidget(this)) {
    mBar->setDrawBase(false);
    mBar->setExpanding(false);
    if (smallTabs) {
        QFont f = mBar->font();
        // Small tabs use 85% of the font size, so 10 points becomes 8.5.
        f.setPointSizeF(f.pointSizeF() * 0.85);
        mBar->setFont(f);
    }
    for (const QString& caption : tabs) {
        mBar->addTab(caption);
        auto* page = new QWidget(mPages);
        mPages->addWidget(page);
    }
    // The stack was created after the bar and would cover it, so the bar is lifted back on top.
    mBar->raise();
    connect(mBar, &QTabBar::currentChanged, this, [this](int index) {
        mPages->setCurrentIndex(index);
        Q_EMIT Change();
    });
}

QWidget* TabPanel::page(int index) const {
    return mPages->widget(index);
}

int TabPanel::Value() const {
    return mBar->currentIndex();
}

void TabPanel::setValue(int index) {
    mBar->setCurrentIndex(index);
}

int TabPanel::tabCount() const {
    return mBar->count();
}

void TabPanel::resizeEvent(QResizeEvent*) {
    layoutPages();
}

void TabPanel::layoutPages() {
    mPages->setGeometry(rect());
    for (int i = 0; i < mPages->count(); ++i)
        mPages->widget(i)->setGeometry(rect());
    placeTabs();
}

void TabPanel::placeTabs() {
    const QSize hint = mBar->sizeHint();
    // A panel narrower than the bar's hint shrinks the bar. A 300-wide panel with a 200-wide hint
    // places the bar at x = 50.
    const int width = std::min(hint.width(), this->width());
    mBar->setGeometry((this->width() - width) / 2, 0, width, hint.height());
    mBar->raise();
}

void TabPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    // The frame starts half a bar's height down, so the tabs straddle its top line.
    frame.rect = rect().adjusted(0, mBar->sizeHint().height() / 2, 0, 0);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

} // namespace platform
