/*
 * Exercises BufferedCanvas through ColourCanvas, a subclass that fills itself with one colour,
 * counts its Event_Paint calls, can refuse to make its buffer picture and can call Refresh from
 * inside its own paint. Whether a buffer is needed follows the system version source set through
 * platform::setSystemVersionSource, which cleanup resets after every test so a pinned version
 * cannot reach the next one. Tests show the canvas at 60x40, then use the paint count and pixels
 * grabbed from the screen to tell a redraw of the content from a copy of the buffer, and drawing
 * done at once from drawing left to the event loop.
 */
#include "TestMain.h"

#include "controls/BufferedCanvas.h"
#include "platform/SystemQueries.h"

#include <QPainter>
#include <QScreen>
#include <QSignalSpy>

namespace {

// A canvas whose content is one colour, counting how often it is drawn; it can be told to run out
// of memory for its buffer.
class ColourCanvas : public BufferedCanvas {
  public:
    QColor colour = Qt::red;
    // Counts content redraws; copying the kept buffer to the screen leaves it unchanged, which is
    // how tests tell the two apart.
    int paints = 0;
    bool outOfMemory = false;
    // Refresh calls still to make from inside a paint; each paint uses one.
    int refreshesFromPaint = 0;

  protected:
    void Event_Paint(QPainter& g) override {
        ++paints;
        g.fillRect(0, 0, width(), height(), colour);
        if (refreshesFromPaint > 0) {
            --refreshesFromPaint;
            Refresh(false);
        }
    }
    // A null image stands for a buffer that could not be allocated.
    QImage makePicture(const QSize& size, int depth) const override {
        return outOfMemory ? QImage() : BufferedCanvas::makePicture(size, depth);
    }
};

QImage screenImage(QWidget& w) {
    return w.screen()->grabWindow(w.winId()).toImage();
}

void showAndWait(QWidget& w) {
    w.resize(60, 40);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

class TestBufferedCanvas : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup() { platform::setSystemVersionSource({}); }

    void buffersUnlessTheSystemBuffersItself_data() {
        QTest::addColumn<bool>("queryAnswers");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("buffered");
        QTest::newRow("no answer") << false << 0 << true;
        QTest::newRow("older system") << true << 0x0FFF << true;
        // The boundary lies between 0x0FFF, still buffered, and 0x1000, not; no answer or a
        // negative one keeps buffering.
        QTest::newRow("negative answer") << true << -5 << true;
        QTest::newRow("self-buffering") << true << 0x1000 << false;
        QTest::newRow("newer self-buffering") << true << 0x1049 << false;
    }
    void buffersUnlessTheSystemBuffersItself() {
        QFETCH(bool, queryAnswers);
        QFETCH(int, version);
        QFETCH(bool, buffered);
        platform::setSystemVersionSource([=]() -> std::optional<int32_t> {
            return queryAnswers ? std::optional<int32_t>(version) : std::nullopt;
        });
        ColourCanvas canvas;
        QSignalSpy opened(&canvas, &BufferedCanvas::Open);
        // Buffering is decided on open, not at construction, and a second open neither decides
        // again nor signals Open.
        QVERIFY(!canvas.RequiresBuffering());
        canvas.open();
        QCOMPARE(canvas.RequiresBuffering(), buffered);
        QCOMPARE(opened.count(), 1);
        canvas.open();
        QCOMPARE(opened.count(), 1);
    }

    void opensWhenFirstShown() {
        ColourCanvas canvas;
        QSignalSpy opened(&canvas, &BufferedCanvas::Open);
        QVERIFY(!canvas.isOpened());
        showAndWait(canvas);
        QVERIFY(canvas.isOpened());
        QCOMPARE(opened.count(), 1);
        QVERIFY(canvas.RequiresBuffering());
    }

    void unbufferedPassesPaintingThrough() {
        platform::setSystemVersionSource([] { return std::optional<int32_t>(0x1000); });
        ColourCanvas canvas;
        showAndWait(canvas);
        QVERIFY(!canvas.RequiresBuffering());
        QCOMPARE(canvas.Buffer(), static_cast<QPaintDevice*>(&canvas));
        QCOMPARE(canvas.Mask(), nullptr);
        const int before = canvas.paints;
        canvas.colour = Qt::blue;
        // Unbuffered, Refresh paints nothing at once; the paint arrives later through the event
        // loop, hence QTRY.
        canvas.Refresh(false);
        QCOMPARE(canvas.paints, before);
        QTRY_COMPARE(canvas.paints, before + 1);
        QCOMPARE(screenImage(canvas).pixelColor(5, 5), QColor(Qt::blue));
        canvas.colour = Qt::green;
        canvas.Update();
        QCOMPARE(canvas.paints, before + 1);
        QTRY_COMPARE(screenImage(canvas).pixelColor(5, 5), QColor(Qt::green));
    }

    void exposesCopyTheCurrentBuffer() {
        ColourCanvas canvas;
        showAndWait(canvas);
        QCOMPARE(canvas.paints, 1);
        // While the size is unchanged repaint() does not reach Event_Paint and the buffer is
        // shown; after the resize to 80x50 one redraw follows and the buffer image takes the new
        // size.
        canvas.repaint();
        canvas.repaint();
        QCOMPARE(canvas.paints, 1);
        QVERIFY(canvas.Buffer() != static_cast<QPaintDevice*>(&canvas));
        canvas.resize(80, 50);
        canvas.repaint();
        QCOMPARE(canvas.paints, 2);
        canvas.repaint();
        QCOMPARE(canvas.paints, 2);
        QCOMPARE(static_cast<QImage*>(canvas.Buffer())->size(), QSize(80, 50));
    }

    void refreshPutsTheNewContentOnScreenAtOnce() {
        ColourCanvas canvas;
        showAndWait(canvas);
        canvas.colour = Qt::blue;
        // Buffered, Refresh draws and copies at once: count and screen change without waiting.
        canvas.Refresh(false);
        QCOMPARE(canvas.paints, 2);
        QCOMPARE(screenImage(canvas).pixelColor(30, 30), QColor(Qt::blue));
    }

    void refreshRectCopiesOnlyItsRectangle() {
        ColourCanvas canvas;
        showAndWait(canvas);
        canvas.colour = Qt::blue;
        // All content is redrawn blue but only pixels 10 to 14 on each axis are copied, so (15,15)
        // and (9,12) stay red; UpdateRect then copies the already blue buffer at (1,1) without
        // painting.
        canvas.RefreshRect(10, 10, 5, 5, false);
        QCOMPARE(canvas.paints, 2);
        const QImage shown = screenImage(canvas);
        QCOMPARE(shown.pixelColor(10, 10), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(14, 14), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(15, 15), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(9, 12), QColor(Qt::red));
        canvas.UpdateRect(0, 0, 3, 3);
        QCOMPARE(screenImage(canvas).pixelColor(1, 1), QColor(Qt::blue));
        QCOMPARE(canvas.paints, 2);
    }

    void fallsBackSilentlyWithoutMemory() {
        ColourCanvas canvas;
        canvas.outOfMemory = true;
        canvas.open();
        // Allocation is tried on the first Buffer call: before it buffering is still claimed, the
        // call answers nullptr, and from then on the widget itself is the paint device, even after
        // memory returns.
        QVERIFY(canvas.RequiresBuffering());
        QCOMPARE(canvas.Buffer(), nullptr);
        QVERIFY(!canvas.RequiresBuffering());
        QCOMPARE(canvas.Buffer(), static_cast<QPaintDevice*>(&canvas));
        showAndWait(canvas);
        QTRY_VERIFY(canvas.paints >= 1);
        QCOMPARE(screenImage(canvas).pixelColor(5, 5), QColor(Qt::red));
        canvas.outOfMemory = false;
        canvas.Refresh(false);
        QVERIFY(!canvas.RequiresBuffering());
    }

    void fallsBackDuringAPaint() {
        ColourCanvas canvas;
        canvas.outOfMemory = true;
        // A buffer failing during the first paint still ends with red on screen.
        showAndWait(canvas);
        QVERIFY(!canvas.RequiresBuffering());
        QTRY_VERIFY(canvas.paints >= 1);
        QTRY_COMPARE(screenImage(canvas).pixelColor(5, 5), QColor(Qt::red));
    }

    void refreshFromInsideThePaintDrawsAgainAfterwards() {
        ColourCanvas canvas;
        showAndWait(canvas);
        // One nested Refresh gives a third paint after the second; a thousand requests must stay
        // bounded, under 20 paints.
        canvas.refreshesFromPaint = 1;
        canvas.Refresh(false);
        QCOMPARE(canvas.paints, 3);
        canvas.refreshesFromPaint = 1000;
        canvas.Refresh(false);
        QVERIFY(canvas.paints < 20);
    }

    void maskStartsShowingEverything() {
        ColourCanvas canvas;
        QCOMPARE(canvas.Mask(), nullptr);
        showAndWait(canvas);
        // The mask exists only once shown, is the same object on every call and starts black at
        // (0,0).
        QPaintDevice* mask = canvas.Mask();
        QVERIFY(mask);
        QCOMPARE(canvas.Mask(), mask);
        QCOMPARE(static_cast<QImage*>(mask)->pixelColor(0, 0), QColor(Qt::black));
        canvas.Update();
        QCOMPARE(screenImage(canvas).pixelColor(5, 5), QColor(Qt::red));
    }

    void zeroSizedControlStillDraws() {
        ColourCanvas canvas;
        canvas.open();
        // Refresh on a 0x0 control still calls Event_Paint once and keeps buffering.
        canvas.resize(0, 0);
        canvas.Refresh(false);
        QVERIFY(canvas.RequiresBuffering());
        QCOMPARE(canvas.paints, 1);
    }
};

VEMO_QT_TEST_MAIN(TestBufferedCanvas)
#include "tst_bufferedcanvas.moc"
