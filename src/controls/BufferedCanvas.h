#pragma once

#include <QImage>
#include <QWidget>

class QPainter;
class QPaintDevice;

// A canvas that draws its whole content into an off-screen picture and puts that picture on screen
// in one copy, so a full redraw never shows half-drawn. It draws nothing itself: a subclass draws in
// Event_Paint (or a plain canvas's owner in the Paint signal) on the surface it is handed.
//
// The control opens when Qt first polishes it (just before it is first shown): only then does it
// decide on buffering; before that, refreshes go straight to Qt's own repaint.
class BufferedCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit BufferedCanvas(QWidget* parent = nullptr);
    ~BufferedCanvas() override;

    // Redraws the whole content; erase false puts it on screen at once.
    virtual void Refresh(bool erase);
    // Redraws the whole content and puts only the rectangle on screen.
    virtual void RefreshRect(int x, int y, int width, int height, bool erase);

    // The surface to draw on outside a paint: the buffer (made first when there is none), or the
    // control itself when painting is not buffered (Qt lets nobody draw on it outside a paint).
    virtual QPaintDevice* Buffer();
    // The buffer's mask (made on first request, all opaque): black shows the buffer's pixel, white
    // hides it. Nothing when there is no buffer.
    virtual QPaintDevice* Mask();
    // Copies the whole buffer onto the control now; without a buffer, an erasing refresh.
    virtual void Update();
    virtual void UpdateRect(int x, int y, int width, int height);
    virtual bool RequiresBuffering() const;

    // Runs the opening now unless it has run (Qt's first polish runs it otherwise).
    void open();
    bool isOpened() const { return mOpened; }

  Q_SIGNALS:
    // The content of a plain canvas, drawn by its owner; g covers the whole control.
    void Paint(QPainter* g);
    // Raised at the end of the opening, after the buffering decision.
    void Open();

  protected:
    // A subclass draws its complete content here; the default hands it to the Paint signal.
    virtual void Event_Paint(QPainter& g);
    // A subclass's opening; the default raises Open.
    virtual void Event_Open();
    // Makes an off-screen picture of the given size and depth (32 or 16 bits); a null image when it
    // cannot. Overridden by tests to run out of memory.
    virtual QImage makePicture(const QSize& size, int depth) const;

    // Qt's own repaint of the control, in place of the framework canvas's.
    void frameworkRefresh(bool erase);
    void frameworkRefreshRect(int x, int y, int width, int height, bool erase);

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    bool NewBuffer();
    bool bufferFits() const;
    // NewBuffer and the content drawn into it, again when a refresh was asked for meanwhile.
    // False when no buffer could be made.
    bool drawNewBuffer();
    void copyBufferToScreen(const QRect& rect);
    QImage bufferAsShown() const;

    QImage mBuffer;
    QSize mBufferSize;
    QImage mMask;
    bool isBuffered = false;
    bool mOpened = false;
    bool mDrawing = false;
    bool mRefreshAskedWhileDrawing = false;
    bool mInPaintEvent = false;
};
