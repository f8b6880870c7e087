#include "controls/BufferedCanvas.h"

#include "platform/SystemQueries.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {

// A system that reports this version or more buffers every window itself.
constexpr int32_t SelfBufferingSystemVersion = 0x1000;
// Refreshes asked for while the content is being drawn are folded into this many redraws at most.
constexpr int MaxRedrawsPerRefresh = 8;

} // namespace

BufferedCanvas::BufferedCanvas(QWidget* parent) : QWidget(parent) {
    // The content always covers the whole control, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

BufferedCanvas::~BufferedCanvas() = default;

void BufferedCanvas::open() {
    if (mOpened)
        return;
    mOpened = true;
    isBuffered = true;
    const std::optional<int32_t> version = platform::systemVersion();
    if (version && *version >= SelfBufferingSystemVersion)
        isBuffered = false;
    Event_Open();
}

bool BufferedCanvas::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::Polish)
        open();
    return handled;
}

void BufferedCanvas::Event_Paint(QPainter& g) {
    Q_EMIT Paint(&g);
}

void BufferedCanvas::Event_Open() {
    Q_EMIT Open();
}

QImage BufferedCanvas::makePicture(const QSize& size, int depth) const {
    const qreal ratio = devicePixelRatioF();
    QImage picture(size * ratio, depth == 32 ? QImage::Format_RGB32 : QImage::Format_RGB16);
    if (!picture.isNull())
        picture.setDevicePixelRatio(ratio);
    return picture;
}

void BufferedCanvas::frameworkRefresh(bool) {
    // The content covers the control whether or not it is erased first.
    update();
}

void BufferedCanvas::frameworkRefreshRect(int x, int y, int width, int height, bool) {
    update(x, y, width, height);
}

bool BufferedCanvas::NewBuffer() {
    // A control without area still gets a picture: its content has to be laid out all the same.
    const QSize pictureSize = size().expandedTo(QSize(1, 1));
    mMask = QImage();
    mBuffer = makePicture(pictureSize, 32);
    if (mBuffer.isNull())
        mBuffer = makePicture(pictureSize, 16);
    if (mBuffer.isNull()) {
        // No memory for a picture: the control paints straight onto the window from now on.
        isBuffered = false;
        Refresh(true);
        return false;
    }
    mBufferSize = size();
    return true;
}

bool BufferedCanvas::bufferFits() const {
    // A move to a screen of another pixel density needs a new picture as much as a resize does.
    return !mBuffer.isNull() && mBufferSize == size() && mBuffer.devicePixelRatio() == devicePixelRatioF();
}

bool BufferedCanvas::drawNewBuffer() {
    // A refresh asked for by the drawing itself (a scroll bar moving the content, say) would
    // replace the picture being drawn on: it waits, and the content is drawn again afterwards.
    int redraws = 0;
    do {
        mRefreshAskedWhileDrawing = false;
        if (!NewBuffer())
            return false;
        QPainter g(&mBuffer);
        mDrawing = true;
        Event_Paint(g);
        mDrawing = false;
    } while (mRefreshAskedWhileDrawing && ++redraws < MaxRedrawsPerRefresh);
    mRefreshAskedWhileDrawing = false;
    return true;
}

void BufferedCanvas::Refresh(bool erase) {
    if (!isBuffered) {
        frameworkRefresh(erase);
        return;
    }
    if (mDrawing) {
        mRefreshAskedWhileDrawing = true;
        return;
    }
    if (!drawNewBuffer())
        return;
    if (erase)
        frameworkRefresh(true);
    else
        Update();
}

void BufferedCanvas::RefreshRect(int x, int y, int width, int height, bool erase) {
    if (!isBuffered) {
        frameworkRefreshRect(x, y, width, height, erase);
        return;
    }
    if (mDrawing) {
        mRefreshAskedWhileDrawing = true;
        return;
    }
    if (!drawNewBuffer())
        return;
    if (erase)
        frameworkRefreshRect(x, y, width, height, true);
    else
        copyBufferToScreen(QRect(x, y, width, height));
}

void BufferedCanvas::Update() {
    if (mBuffer.isNull()) {
        Refresh(true);
        return;
    }
    copyBufferToScreen(rect());
}

void BufferedCanvas::UpdateRect(int x, int y, int width, int height) {
    if (mBuffer.isNull()) {
        RefreshRect(x, y, width, height, true);
        return;
    }
    copyBufferToScreen(QRect(x, y, width, height));
}

QPaintDevice* BufferedCanvas::Buffer() {
    if (!isBuffered)
        return this;
    if (mBuffer.isNull() && !NewBuffer())
        return nullptr;
    return &mBuffer;
}

QPaintDevice* BufferedCanvas::Mask() {
    if (!isBuffered || mBuffer.isNull())
        return nullptr;
    if (mMask.isNull()) {
        mMask = QImage(mBuffer.size(), QImage::Format_RGB32);
        mMask.setDevicePixelRatio(mBuffer.devicePixelRatio());
        mMask.fill(Qt::black);
    }
    return &mMask;
}

bool BufferedCanvas::RequiresBuffering() const {
    return isBuffered;
}

void BufferedCanvas::copyBufferToScreen(const QRect& area) {
    // Inside a paint event the buffer is being copied already; Qt allows no nested repaint.
    if (mInPaintEvent || !isVisible())
        return;
    repaint(area);
}

QImage BufferedCanvas::bufferAsShown() const {
    if (mMask.isNull())
        return mBuffer;
    QImage shown = mBuffer.convertToFormat(QImage::Format_ARGB32);
    QImage alpha = mMask.convertToFormat(QImage::Format_Grayscale8);
    alpha.invertPixels();
    shown.setAlphaChannel(alpha);
    return shown;
}

void BufferedCanvas::paintEvent(QPaintEvent*) {
    mInPaintEvent = true;
    if (!isBuffered) {
        QPainter g(this);
        mDrawing = true;
        Event_Paint(g);
        mDrawing = false;
    } else {
        if (!bufferFits())
            drawNewBuffer();
        // After a failed buffer the refresh it asked for paints the control unbuffered.
        if (isBuffered && !mBuffer.isNull()) {
            QPainter screen(this);
            screen.drawImage(0, 0, bufferAsShown());
        }
    }
    mInPaintEvent = false;
}
