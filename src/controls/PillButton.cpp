#include "controls/PillButton.h"

#include "controls/PillSkins.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QtMath>

namespace {

const QColor kShadowColour(230, 230, 230);
const QColor kCaptionColour(50, 50, 50);
const QColor kDisabledCaptionColour(0x89, 0x89, 0x89);
const QString kDividerText = QStringLiteral("-");

// The middle section is stretched over the width less this fixed amount: the two end sections together.
constexpr int kEndsWidth = 16;

struct Sections {
    QPixmap left, middle, right;
};

Sections faceSections(int state, bool enabled, bool withMenu) {
    if (state == 1)
        return {PillSkins::popclickleft(), PillSkins::popclickmid(),
                withMenu ? PillSkins::popclickright() : PillSkins::popclickrightnomenu()};
    QPixmap right = PillSkins::popnormrightnomenu();
    if (withMenu)
        right = enabled ? PillSkins::popnormright() : PillSkins::popdisright();
    return {PillSkins::popnormleft(), PillSkins::popnormmid(), right};
}

// The three sections side by side: the left end at 0, the middle from the normal left end's width over
// the width less the ends, the right end flush with the right edge. A missing section leaves that area
// as it was.
void drawSections(QPainter& g, const Sections& sections, int leftWidth, int width) {
    if (!sections.left.isNull())
        g.drawPixmap(0, 0, sections.left);
    if (!sections.middle.isNull() && width - kEndsWidth > 0)
        g.drawPixmap(QRect(leftWidth, 0, width - kEndsWidth, sections.middle.height()), sections.middle);
    if (!sections.right.isNull())
        g.drawPixmap(width - sections.right.width(), 0, sections.right);
}

// The mask pictures are grey: black shows the face, white leaves what lies under the button. Where
// no mask section lands the face shows.
QImage composeMask(int leftWidth, int width, int height) {
    QImage mask(width, height, QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter g(&mask);
    drawSections(g, {PillSkins::mask_left(), PillSkins::mask_mid(), PillSkins::mask_right()}, leftWidth,
                 width);
    g.end();

    QImage alpha(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const auto* grey = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(alpha.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgba(0, 0, 0, 255 - qGray(grey[x]));
    }
    return alpha;
}

} // namespace

PillButton::PillButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

QFont PillButton::captionFont() {
    QFont font = platform::smallSystemFont();
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// ---- Rows of the menu ----

bool PillButton::isRow(int index) const {
    return index >= 0 && index < mList.size();
}

void PillButton::AddRow(const QString& text, const QPixmap& icon, const QVariant& tag) {
    mList.append(text);
    mIcon.append(icon);
    mTag.append(tag);
}

void PillButton::InsertRow(int index, const QString& text, const QPixmap& icon, const QVariant& tag) {
    if (!isRow(index))
        return;
    mList.insert(index, text);
    mIcon.insert(index, icon);
    mTag.insert(index, tag);
}

void PillButton::AddDivider() {
    AddRow(kDividerText);
}

void PillButton::InsertDivider(int index) {
    InsertRow(index, kDividerText);
}

QString PillButton::List(int index) const {
    return isRow(index) ? mList.at(index) : QString();
}

void PillButton::List(int index, const QString& text) {
    if (isRow(index))
        mList[index] = text;
}

int PillButton::ListCount() const {
    return int(mList.size()) - 1;
}

void PillButton::RemoveRow(int index) {
    if (!isRow(index))
        return;
    mList.removeAt(index);
    mIcon.removeAt(index);
    mTag.removeAt(index);
}

QPixmap PillButton::Icon(int index) const {
    return isRow(index) ? mIcon.at(index) : QPixmap();
}

void PillButton::Icon(int index, const QPixmap& icon) {
    if (isRow(index))
        mIcon[index] = icon;
}

QVariant PillButton::RowTag(int index) const {
    return isRow(index) ? mTag.at(index) : QVariant();
}

void PillButton::RowTag(int index, const QVariant& tag) {
    if (isRow(index))
        mTag[index] = tag;
}

// ---- Drawing ----

QImage PillButton::renderButton() const {
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return {};
    // The middle starts at the normal left end's width in every look.
    const int leftWidth = PillSkins::popnormleft().width();

    QImage face(w, h, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    QPainter g(&face);
    drawSections(g, faceSections(mState, isEnabled(), mHasmenu), leftWidth, w);
    renderCaption(g, w, h);
    g.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    g.drawImage(0, 0, composeMask(leftWidth, w, h));
    return face;
}

void PillButton::renderCaption(QPainter& g, int width, int height) const {
    if (mCaption.isEmpty())
        return;
    const QFont font = captionFont();
    g.setFont(font);
    const double x = mHasmenu ? PillSkins::mask_left().width()
                              : width / 2.0 - QFontMetricsF(font).horizontalAdvance(mCaption) / 2.0;
    const double shadowBaseline = height / 2.0 + QFontMetrics(font).ascent() / 2.0;
    // Whole pixels by dropping the fraction, as every position of the program's drawing.
    const int left = int(x);
    g.setPen(kShadowColour);
    g.drawText(QPoint(left, int(shadowBaseline)), mCaption);
    g.setPen(isEnabled() ? kCaptionColour : kDisabledCaptionColour);
    g.drawText(QPoint(left, int(shadowBaseline - 1)), mCaption);
}

void PillButton::paintEvent(QPaintEvent*) {
    const QImage face = renderButton();
    if (face.isNull())
        return;
    QPainter g(this);
    g.drawImage(0, 0, face);
}

void PillButton::showLook(int look) {
    mState = look;
    repaint();
}

// ---- Opening and the mouse ----

void PillButton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (mOpened)
        return;
    mOpened = true;
    if (height() != kHeight)
        resize(width(), kHeight);
    Q_EMIT Open();
}

bool PillButton::isInside(const QPointF& pos) const {
    const int x = qFloor(pos.x());
    const int y = qFloor(pos.y());
    return x >= 0 && x < width() && y >= 0 && y < height();
}

void PillButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (mHasmenu) {
        pressForMenu(event->globalPosition().toPoint());
        return;
    }
    showLook(1);
    Dragging = true;
    mTracking = true;
}

void PillButton::mouseMoveEvent(QMouseEvent* event) {
    if (!mTracking)
        return;
    if (!isInside(event->position()))
        showLook(0);
    else if (Dragging)
        showLook(1);
}

void PillButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!mTracking || event->button() != Qt::LeftButton)
        return;
    mTracking = false;
    if (!isInside(event->position())) {
        // Normally a move outside has already restored the normal look; a release that arrives
        // without one must not leave the button drawn pressed.
        if (mState != 0)
            showLook(0);
        return;
    }
    // The handler may close the window and with it the button.
    QPointer<PillButton> alive(this);
    Q_EMIT ButtonAction();
    if (!alive)
        return;
    mState = 0;
    Dragging = false;
    repaint();
}

void PillButton::pressForMenu(const QPoint& mouseGlobal) {
    showLook(1);
    QPointer<PillButton> alive(this);
    QMenu menu;
    Menu(menu);
    const QPoint at = (menuX != 0 || menuY != 0) ? QPoint(menuX, menuY) : mouseGlobal;
    if (QAction* chosen = popUpMenu(menu, at))
        Q_EMIT MenuAction(chosen);
    if (alive)
        showLook(0);
}

void PillButton::Menu(QMenu& menu) const {
    for (int i = 0; i < mList.size(); ++i) {
        if (mList.at(i) == kDividerText) {
            menu.addSeparator();
            continue;
        }
        QAction* item = menu.addAction(mList.at(i));
        if (!mIcon.at(i).isNull())
            item->setIcon(QIcon(mIcon.at(i)));
        item->setData(mTag.at(i));
    }
}

QAction* PillButton::popUpMenu(QMenu& menu, const QPoint& globalPos) {
    return menu.exec(globalPos);
}
