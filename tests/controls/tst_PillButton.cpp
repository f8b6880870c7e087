/*
 * Checks PillButton's drawing, mouse handling, popup menu and row list against the skin pictures
 * in the Resources folder. faceOf builds a face in any look, and the pixel helpers find where a
 * colour or a difference lies so that positions can be compared with font metrics.
 * ScriptedPillButton stands in for a person at the popup menu by recording what was shown and
 * returning a chosen row. PaintLog records the button's state at each paint. init clears the
 * PillSkins cache before every test function, so each one loads its skins anew;
 * missingOrBrokenSkins depends on this to see its sandbox folder.
 */
#include "ProgramFolders.h"
#include "TestMain.h"

#include "controls/PillButton.h"
#include "controls/PillSkins.h"
#include "platform/AppFolders.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>

#include <functional>

namespace {

// Exact caption colours: the pixel searches below match whole pixels of these values only, so a
// blended or antialiased pixel never counts.
const QRgb kCaption = qRgb(50, 50, 50);
const QRgb kDisabledCaption = qRgb(0x89, 0x89, 0x89);
const QRgb kShadow = qRgb(230, 230, 230);

// Converted to RGB32 so every skin pixel reads as opaque, and can be compared with the face's
// fully opaque pixels.
QImage shippedSkin(const QString& name) {
    return QImage(QDir(platform::resourcesFolder()).filePath(name)).convertToFormat(QImage::Format_RGB32);
}

// A button whose popup menu answers from the test instead of waiting for a person.
class ScriptedPillButton : public PillButton {
  public:
    using PillButton::PillButton;
    // An index into menu.actions(), which counts separators as entries; an index past the end also
    // dismisses, because QList::value returns nullptr there.
    int chooseRow = -1; // the row to choose, -1 to dismiss the menu
    QStringList shownRows;
    QPoint shownAt;
    // The button's state() at the moment the menu is shown, kept because the state is already back
    // to normal once the press returns.
    int stateWhileShown = -1;
    int menusShown = 0;
    // Lets a test change the button, for example disable it, while it is in its pressed look.
    std::function<void()> whileShown; // runs while the menu is up
    QImage faceWhileShown;

  protected:
    // Replaces the real popup, so nothing blocks: records the call, captures the face and rows,
    // then answers at once.
    QAction* popUpMenu(QMenu& menu, const QPoint& globalPos) override {
        ++menusShown;
        shownAt = globalPos;
        stateWhileShown = state();
        if (whileShown)
            whileShown();
        // Rendered after whileShown, so the captured face shows any change that callback made.
        faceWhileShown = renderButton();
        shownRows.clear();
        for (QAction* a : menu.actions())
            shownRows << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // Returning nullptr stands for a dismissed menu.
        return chooseRow >= 0 ? menu.actions().value(chooseRow) : nullptr;
    }
};

// Records the look the button had at each of its paints.
class PaintLog : public QObject {
  public:
    // The filter is installed on construction, so only paints after this point are logged.
    explicit PaintLog(PillButton* button) : mButton(button) { button->installEventFilter(this); }
    QList<int> looks;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            looks << mButton->state();
        // Returning false lets the paint go ahead; the log only observes.
        return false;
    }

  private:
    PillButton* mButton;
};

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    // A release reports no buttons still held; a press or move reports the given button as held.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// (50, 9) lies inside a 100-wide button of the test height, away from the rounded ends.
void press(PillButton& b, QPoint pos = QPoint(50, 9)) {
    sendMouse(&b, QEvent::MouseButtonPress, pos);
}

// The face of a button in one look. A button with a menu shows its pressed look only while its menu is
// up, so that look is taken from there.
QImage faceOf(int width, const QString& caption, bool withMenu, bool enabled, bool pressed) {
    ScriptedPillButton b;
    b.resize(width, PillButton::kHeight);
    b.setCaption(caption);
    b.setHasMenu(withMenu);
    if (!pressed) {
        // Disabled before rendering: QWidget ignores mouse events on a disabled widget, so the
        // unpressed path needs no press at all.
        b.setEnabled(enabled);
        return b.renderButton();
    }
    // The press is sent while the button is still enabled, since a disabled widget would drop it;
    // the disabled look is applied only once the pressed look is up.
    b.whileShown = [&] { b.setEnabled(enabled); };
    press(b);
    if (withMenu)
        return b.faceWhileShown;
    b.setEnabled(enabled);
    // A null image if the press did not reach the pressed look, which makes the size check in
    // sectionsPlacedByWidth fail.
    return b.state() == 1 ? b.renderButton() : QImage();
}

// Pixels of exactly one colour, as (x, y) points.
QList<QPoint> pixelsOf(const QImage& image, QRgb colour) {
    QList<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                found << QPoint(x, y);
    return found;
}

// Pixels where two faces differ: where the caption was drawn.
QList<QPoint> changedPixels(const QImage& before, const QImage& after) {
    // Walks the size of after and assumes before has the same size; faces of one width and height
    // always do.
    QList<QPoint> found;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                found << QPoint(x, y);
    return found;
}

// Returns -1 for an empty list; a caller comparing with a real row then fails rather than reading
// garbage.
int lowestRow(const QList<QPoint>& points) {
    int row = -1;
    for (const QPoint& p : points)
        row = qMax(row, p.y());
    return row;
}

int leftmostColumn(const QList<QPoint>& points) {
    // INT_MAX on an empty list, so a range check like leftmostColumn >= x passes but the upper
    // bound fails.
    int column = INT_MAX;
    for (const QPoint& p : points)
        column = qMin(column, p.x());
    return column;
}

int rightmostColumn(const QList<QPoint>& points) {
    int column = -1;
    for (const QPoint& p : points)
        column = qMax(column, p.x());
    return column;
}

int shadowBaseline() {
    // H/2 + ascent/2, truncated. Example: with a height of 18 and an ascent of 11 this is int(9 +
    // 5.5) = 14.
    return int(PillButton::kHeight / 2.0 + QFontMetrics(PillButton::captionFont()).ascent() / 2.0);
}

} // namespace

class tst_PillButton : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void init();

    void opensEighteenHigh();
    void sectionsPlacedByWidth_data();
    void sectionsPlacedByWidth();
    void captionColoursAndShadow_data();
    void captionColoursAndShadow();
    void menuCaptionStartsAfterLeftEnd_data();
    void menuCaptionStartsAfterLeftEnd();
    void longCaptionCentredAndCut();
    void captionInTheSmallSystemFont();
    void captionWaitsForNextPaint();
    void mouseSequences_data();
    void mouseSequences();
    void pressedLookShownDuringAction();
    void buttonClosedByItsAction();
    void menuPress_data();
    void menuPress();
    void menuPosition_data();
    void menuPosition();
    void rows();
    void missingOrBrokenSkins_data();
    void missingOrBrokenSkins();
    void noWidthDrawsNothing();
};

void tst_PillButton::initTestCase() {
    // Fails early with a hint when the skins were not copied, instead of every picture comparison
    // failing later.
    QVERIFY2(QFileInfo::exists(QDir(platform::resourcesFolder()).filePath("pop-norm-left.jpg")),
             "the build puts the skins into the Resources folder");
}

void tst_PillButton::init() {
    // Without this a skin cached by an earlier test would hide the sandbox in
    // missingOrBrokenSkins.
    PillSkins::sClearCache();
}

void tst_PillButton::opensEighteenHigh() {
    PillButton b;
    b.setGeometry(10, 10, 100, 30);
    QSignalSpy open(&b, &PillButton::Open);
    // Before showing, the asked-for height of 30 stands.
    QCOMPARE(b.height(), 30);
    b.show();
    // Showing forces the height to 18 while keeping the width.
    QCOMPARE(b.height(), 18);
    QCOMPARE(b.width(), 100);
    QCOMPARE(open.count(), 1);
    b.hide();
    b.show();
    // Open fires on the first show only; a hide and second show do not repeat it.
    QCOMPARE(open.count(), 1);
    QCOMPARE(b.focusPolicy(), Qt::NoFocus);
}

void tst_PillButton::sectionsPlacedByWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("withMenu");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("right");

    struct Look {
        const char* name;
        bool withMenu, enabled, pressed;
        const char *left, *middle, *right;
    };
    const Look looks[] = {
        {"normal", false, true, false, "pop-norm-left.jpg", "pop-norm-mid.jpg", "pop-norm-right-nomenu.jpg"},
        {"normal disabled", false, false, false, "pop-norm-left.jpg", "pop-norm-mid.jpg",
         "pop-norm-right-nomenu.jpg"},
        {"pressed", false, true, true, "pop-click-left.jpg", "pop-click-mid.jpg",
         "pop-click-right-nomenu.jpg"},
        {"pressed disabled", false, false, true, "pop-click-left.jpg", "pop-click-mid.jpg",
         "pop-click-right-nomenu.jpg"},
        {"menu", true, true, false, "pop-norm-left.jpg", "pop-norm-mid.jpg", "pop-norm-right.jpg"},
        {"menu disabled", true, false, false, "pop-norm-left.jpg", "pop-norm-mid.jpg", "pop-dis-right.jpg"},
        {"menu pressed", true, true, true, "pop-click-left.jpg", "pop-click-mid.jpg", "pop-click-right.jpg"},
        {"menu pressed disabled", true, false, true, "pop-click-left.jpg", "pop-click-mid.jpg",
         "pop-click-right.jpg"},
    };
    // 8 looks by 6 widths gives 48 rows. Widths 10, 16 and 17 give a middle of -6, 0 and 1
    // columns, so the middle is missing, empty or a single column.
    for (const Look& look : looks)
        for (const int width : {10, 16, 17, 40, 100, 333})
            QTest::addRow("%s, %d wide", look.name, width)
                << width << look.withMenu << look.enabled << look.pressed << look.left << look.middle
                << look.right;
}

// Left end at 0, middle from the normal left end's width over width - 16, right end flush right,
// each later section over the earlier ones; the masks in the same places decide each pixel's alpha.
void tst_PillButton::sectionsPlacedByWidth() {
    QFETCH(int, width);
    QFETCH(bool, withMenu);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(QString, left);
    QFETCH(QString, middle);
    QFETCH(QString, right);

    const QImage face = faceOf(width, QString(), withMenu, enabled, pressed);
    QCOMPARE(face.size(), QSize(width, PillButton::kHeight));

    const QImage leftSection = shippedSkin(left), midSection = shippedSkin(middle),
                 rightSection = shippedSkin(right);
    const QImage leftMask = shippedSkin("mask_left.jpg"), midMask = shippedSkin("mask_mid.jpg"),
                 rightMask = shippedSkin("mask_right.jpg");
    // The middle starts after the normal left end in every look, even the pressed one, so the
    // normal left end's width is used throughout.
    const int leftWidth = shippedSkin("pop-norm-left.jpg").width();
    const int midWidth = width - 16;

    // The colours a pixel may take: those of the one section that lies on top there (any column of a
    // stretched middle, whose columns differ only by the picture format's rounding).
    auto candidates = [&](const QImage& l, const QImage& m, const QImage& r, int x, int y) -> QList<QRgb> {
        // Sections are tested right end first because later sections are drawn over earlier ones;
        // for a button narrower than its ends, the right end wins where it overlaps.
        if (x >= width - r.width())
            return {r.pixel(x - (width - r.width()), y)};
        // The middle only exists when width - 16 is positive; at widths 10 and 16 these columns
        // fall to the left end or the right end instead.
        if (midWidth > 0 && x >= leftWidth && x < leftWidth + midWidth) {
            QList<QRgb> column;
            for (int c = 0; c < m.width(); ++c)
                column << m.pixel(c, y);
            return column;
        }
        if (x < l.width())
            return {l.pixel(x, y)};
        // A black mask gives an expected alpha of 255 - qGray(0) = 255, so such a pixel must be
        // fully opaque.
        return {qRgb(0, 0, 0)}; // no mask section here: the face shows
    };
    for (int y = 0; y < PillButton::kHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb got = face.pixel(x, y);
            bool alphaFits = false;
            for (const QRgb mask : candidates(leftMask, midMask, rightMask, x, y))
                alphaFits = alphaFits || qAbs(qAlpha(got) - (255 - qGray(mask))) <= 1;
            QVERIFY2(alphaFits, qPrintable(QString("alpha %1 at %2,%3").arg(qAlpha(got)).arg(x).arg(y)));
            // Colours are checked only where fully opaque, because a partly transparent pixel
            // holds a premultiplied or blended value no section contains.
            if (qAlpha(got) == 255)
                QVERIFY2(candidates(leftSection, midSection, rightSection, x, y).contains(got),
                         qPrintable(QString("colour at %1,%2").arg(x).arg(y)));
        }
    }
}

void tst_PillButton::captionColoursAndShadow_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("normal") << true << false << kCaption;
    QTest::newRow("pressed") << true << true << kCaption;
    QTest::newRow("disabled") << false << false << kDisabledCaption;
    QTest::newRow("pressed disabled") << false << true << kDisabledCaption;
}

// The caption is centred, with its baseline at H/2 + ascent/2 - 1 and a light shadow one pixel below.
// "E" has flat bars, so its text and shadow rows are whole pixels of exactly their colours.
void tst_PillButton::captionColoursAndShadow() {
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(QRgb, colour);

    const QString caption = QStringLiteral("EEE");
    // Each look is paired with an empty-caption face of the same look, so that changedPixels finds
    // only the caption.
    const QImage face = faceOf(100, caption, false, enabled, pressed);
    const QImage blank = faceOf(100, QString(), false, enabled, pressed);

    const QList<QPoint> text = pixelsOf(face, colour);
    const QList<QPoint> shadow = pixelsOf(face, kShadow);
    QVERIFY(!text.isEmpty());
    QVERIFY(!shadow.isEmpty());
    // A caption in one look must never show the other look's colour anywhere.
    QVERIFY(pixelsOf(face, enabled ? kDisabledCaption : kCaption).isEmpty());

    // Text baseline at H/2 + ascent/2 - 1, the shadow one pixel lower.
    const int textBottom = int(shadowBaseline() - 1) - 1;
    QCOMPARE(lowestRow(text), textBottom);
    QCOMPARE(lowestRow(shadow), textBottom + 1);
    for (const QPoint& p : text)
        if (p.y() == textBottom)
            QCOMPARE(face.pixel(p.x(), p.y() + 1), kShadow);

    const QList<QPoint> drawn = changedPixels(blank, face);
    // The centred start, 50 minus half the advance; the first inked column may lie up to two
    // pixels to its right because of the glyph's side bearing.
    const int x = int(100 / 2.0 - QFontMetricsF(PillButton::captionFont()).horizontalAdvance(caption) / 2.0);
    QVERIFY(leftmostColumn(drawn) >= x);
    QVERIFY(leftmostColumn(drawn) <= x + 2);
    // The drawn span's midpoint must be within 1.5 pixels of the button's centre at 50.
    QVERIFY(qAbs((leftmostColumn(drawn) + rightmostColumn(drawn)) / 2.0 - 50) <= 1.5);
}

void tst_PillButton::menuCaptionStartsAfterLeftEnd_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("short") << "E";
    // Forty capitals are wider than 100 pixels; even so, a button with a menu starts its caption
    // at the left end and does not centre it leftwards.
    QTest::newRow("longer than the button") << "EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE";
}

void tst_PillButton::menuCaptionStartsAfterLeftEnd() {
    QFETCH(QString, caption);
    const QImage face = faceOf(100, caption, true, true, false);
    QVERIFY(!pixelsOf(face, kCaption).isEmpty());
    const QList<QPoint> drawn = changedPixels(faceOf(100, QString(), true, true, false), face);
    // The left mask's width marks where the caption may begin, with up to two pixels of side
    // bearing.
    const int start = shippedSkin("mask_left.jpg").width();
    QVERIFY(leftmostColumn(drawn) >= start);
    QVERIFY(leftmostColumn(drawn) <= start + 2);
}

void tst_PillButton::longCaptionCentredAndCut() {
    const QImage face = faceOf(60, QString(40, QLatin1Char('E')), false, true, false);
    const QList<QPoint> drawn = changedPixels(faceOf(60, QString(), false, true, false), face);
    // It starts left of the button and ends right of it: text reaches both rounded ends.
    QVERIFY(leftmostColumn(drawn) < 8);
    QVERIFY(rightmostColumn(drawn) >= 52);
    // One line only: nothing above the capitals.
    const int capTop = shadowBaseline() - 1 - QFontMetrics(PillButton::captionFont()).capHeight() - 1;
    for (const QPoint& p : drawn)
        QVERIFY(p.y() >= capTop);
}

void tst_PillButton::captionInTheSmallSystemFont() {
    const QFont desktop = QApplication::font();
    // Two application font sizes, to show the caption font follows the small system font and not
    // QApplication::font.
    for (qreal points : {9.0, 13.0}) {
        QFont changed = desktop;
        changed.setPointSizeF(points);
        QApplication::setFont(changed);
        const QFont caption = PillButton::captionFont();
        QCOMPARE(caption.family(), platform::smallSystemFont().family());
        QCOMPARE(caption.pointSizeF(), platform::smallSystemFont().pointSizeF());
    }
    // Restores the application font so later tests measure with the usual one.
    QApplication::setFont(desktop);
}

void tst_PillButton::captionWaitsForNextPaint() {
    PillButton b;
    b.resize(100, PillButton::kHeight);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    PaintLog paints(&b);
    b.setCaption("Execute");
    b.setHasMenu(true);
    // The paint count is read without running the event loop, so the changes only schedule a
    // repaint; renderButton already draws the new caption.
    QCOMPARE(paints.looks.size(), 0);
    QVERIFY(!pixelsOf(b.renderButton(), kCaption).isEmpty());
}

void tst_PillButton::mouseSequences_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("looks"); // the look after each step
    QTest::addColumn<int>("actions");
    QTest::addColumn<int>("paints");

    // Looks are the state after each step, 1 for pressed and 0 for normal. Paints count only those
    // done at once, since the log is read without running the event loop.
    QTest::newRow("press, release inside") << "press 50 9; release 50 9"
                                           << "1 0" << 1 << 2;
    QTest::newRow("drag out, drag back, release inside") << "press 50 9; move 150 9; move 50 9; release 50 9"
                                                         << "1 0 1 0" << 1 << 4;
    QTest::newRow("drag out, release outside") << "press 50 9; move 150 9; release 150 9"
                                               << "1 0 0" << 0 << 2;
    // Moves inside repaint even though the look stays pressed: four paints for four steps.
    QTest::newRow("drags inside repaint unchanged") << "press 50 9; move 60 9; move 61 10; release 61 10"
                                                    << "1 1 1 0" << 1 << 4;
    QTest::newRow("drags outside repaint unchanged") << "press 50 9; move 150 9; move 151 9; release 151 9"
                                                     << "1 0 0 0" << 0 << 3;
    // Column 100 of a 100-wide button is outside, as row 18 is for the height; column 99 and row
    // 17 are the last inside.
    QTest::newRow("release on column W") << "press 50 9; move 100 9; release 100 9"
                                         << "1 0 0" << 0 << 2;
    QTest::newRow("release on row H") << "press 50 9; move 50 18; release 50 18"
                                      << "1 0 0" << 0 << 2;
    QTest::newRow("release left of the button") << "press 50 9; move -1 9; release -1 9"
                                                << "1 0 0" << 0 << 2;
    QTest::newRow("last column and row are inside") << "press 99 17; release 99 17"
                                                    << "1 0" << 1 << 2;
    // A release outside cancels the click even with no earlier move to report leaving the button.
    QTest::newRow("release outside without a drag report") << "press 50 9; release 150 9"
                                                           << "1 0" << 0 << 2;
    QTest::newRow("two clicks") << "press 50 9; release 50 9; press 20 4; release 20 4"
                                << "1 0 1 0" << 2 << 4;
    // The right button neither changes the look nor paints.
    QTest::newRow("right button does nothing") << "rpress 50 9; rrelease 50 9"
                                               << "0 0" << 0 << 0;
    QTest::newRow("moves without a press do nothing") << "move 50 9; move 150 9"
                                                      << "0 0" << 0 << 0;
}

void tst_PillButton::mouseSequences() {
    QFETCH(QString, steps);
    QFETCH(QString, looks);
    QFETCH(int, actions);
    QFETCH(int, paints);

    PillButton b;
    b.resize(100, PillButton::kHeight);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    QSignalSpy action(&b, &PillButton::ButtonAction);
    QSignalSpy menuAction(&b, &PillButton::MenuAction);
    PaintLog log(&b);

    const QStringList expectedLooks = looks.split(' ');
    const QStringList stepList = steps.split(QStringLiteral("; "));
    QCOMPARE(stepList.size(), expectedLooks.size());
    for (int i = 0; i < stepList.size(); ++i) {
        const QStringList parts = stepList[i].split(' ');
        // Every step has a kind and two coordinates; a step without them would index past the
        // list.
        const QPoint pos(parts[1].toInt(), parts[2].toInt());
        const QString kind = parts[0];
        if (kind == "press")
            sendMouse(&b, QEvent::MouseButtonPress, pos);
        else if (kind == "move")
            sendMouse(&b, QEvent::MouseMove, pos);
        else if (kind == "release")
            sendMouse(&b, QEvent::MouseButtonRelease, pos);
        else if (kind == "rpress")
            sendMouse(&b, QEvent::MouseButtonPress, pos, Qt::RightButton);
        else if (kind == "rrelease")
            sendMouse(&b, QEvent::MouseButtonRelease, pos, Qt::RightButton);
        // Checked after each step, so the message names the step whose look was wrong.
        QVERIFY2(b.state() == expectedLooks[i].toInt(), qPrintable(stepList[i]));
    }
    QCOMPARE(action.count(), actions);
    // A button without a menu never raises MenuAction, whatever the mouse does.
    QCOMPARE(menuAction.count(), 0);
    QCOMPARE(log.looks.size(), paints);
}

// The window's action runs while the button is drawn pressed; the normal look returns afterwards.
void tst_PillButton::pressedLookShownDuringAction() {
    PillButton b;
    b.resize(100, PillButton::kHeight);
    b.setCaption("Connect");
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    PaintLog log(&b);
    QList<int> lookDuringAction;
    QImage faceDuringAction;
    connect(&b, &PillButton::ButtonAction, [&] {
        // Records the state and the look of the last paint, -1 if nothing was painted yet.
        lookDuringAction << b.state() << log.looks.value(log.looks.size() - 1, -1);
        faceDuringAction = b.grab().toImage();
    });
    sendMouse(&b, QEvent::MouseButtonPress, QPoint(50, 9));
    const QImage pressedLook = b.grab().toImage();
    sendMouse(&b, QEvent::MouseButtonRelease, QPoint(50, 9));

    QCOMPARE(lookDuringAction, (QList<int>{1, 1}));
    // The face grabbed inside the handler matches the one grabbed just after the press, so nothing
    // repainted it to normal before the action ran.
    QCOMPARE(faceDuringAction, pressedLook);
    QCOMPARE(b.state(), 0);
    QCOMPARE(log.looks.last(), 0);
    QVERIFY(b.grab().toImage() != pressedLook);
}

void tst_PillButton::buttonClosedByItsAction() {
    auto* b = new PillButton;
    b->resize(100, PillButton::kHeight);
    b->show();
    // The handler deletes the button from within its own ButtonAction; the test passes only if the
    // release path survives that without touching the button again.
    connect(b, &PillButton::ButtonAction, [b] { delete b; });
    QPointer<PillButton> alive(b);
    sendMouse(b, QEvent::MouseButtonPress, QPoint(50, 9));
    sendMouse(b, QEvent::MouseButtonRelease, QPoint(50, 9));
    QVERIFY(alive.isNull());
}

void tst_PillButton::menuPress_data() {
    QTest::addColumn<int>("chooseRow");
    QTest::addColumn<QString>("chosenText");
    QTest::addColumn<QVariant>("chosenTag");
    QTest::newRow("first row") << 0 << "Tables" << QVariant(7);
    // Row 3 counts the divider: menu.actions() holds Tables, Indexes, the separator and Views.
    QTest::newRow("row after the divider") << 3 << "Views" << QVariant(QStringLiteral("v"));
    QTest::newRow("dismissed") << -1 << QString() << QVariant();
}

void tst_PillButton::menuPress() {
    QFETCH(int, chooseRow);
    QFETCH(QString, chosenText);
    QFETCH(QVariant, chosenTag);

    ScriptedPillButton b;
    b.resize(120, PillButton::kHeight);
    b.setHasMenu(true);
    // Tags of different types, an int and a string, come back unchanged through item->data().
    b.AddRow("Tables", QPixmap(), 7);
    b.AddRow("Indexes");
    b.AddDivider();
    b.AddRow("Views", QPixmap(), QStringLiteral("v"));
    b.chooseRow = chooseRow;
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    PaintLog log(&b);

    QSignalSpy action(&b, &PillButton::ButtonAction);
    QStringList chosen;
    QList<QVariant> tags;
    connect(&b, &PillButton::MenuAction, [&](QAction* item) {
        chosen << item->text();
        tags << item->data();
    });
    sendMouse(&b, QEvent::MouseButtonPress, QPoint(50, 9));
    QCOMPARE(b.menusShown, 1);
    QCOMPARE(b.stateWhileShown, 1);
    QCOMPARE(b.shownRows, (QStringList{"Tables", "Indexes", "-", "Views"}));
    // The menu is handled within the press, so by the time press returns the look is normal again:
    // one pressed paint, then one normal paint.
    QCOMPARE(b.state(), 0);
    QCOMPARE(log.looks, (QList<int>{1, 0}));
    if (chooseRow < 0) {
        QVERIFY(chosen.isEmpty());
    } else {
        QCOMPARE(chosen, QStringList{chosenText});
        QCOMPARE(tags, QList<QVariant>{chosenTag});
    }

    // The press answered for itself: what follows is no plain click.
    sendMouse(&b, QEvent::MouseMove, QPoint(50, 9));
    sendMouse(&b, QEvent::MouseButtonRelease, QPoint(50, 9));
    QCOMPARE(action.count(), 0);
    QCOMPARE(b.state(), 0);
}

void tst_PillButton::menuPosition_data() {
    QTest::addColumn<int>("menuX");
    QTest::addColumn<int>("menuY");
    QTest::addColumn<bool>("atMouse");
    QTest::newRow("both 0: at the mouse") << 0 << 0 << true;
    QTest::newRow("0 and 5") << 0 << 5 << false;
    QTest::newRow("200 and 300") << 200 << 300 << false;
}

void tst_PillButton::menuPosition() {
    QFETCH(int, menuX);
    QFETCH(int, menuY);
    QFETCH(bool, atMouse);
    ScriptedPillButton b;
    b.resize(100, PillButton::kHeight);
    b.setHasMenu(true);
    // Both at 0 means the menu appears at the mouse; a single 0 with another value still counts as
    // a given position.
    b.menuX = menuX;
    b.menuY = menuY;
    QSignalSpy menuAction(&b, &PillButton::MenuAction);
    sendMouse(&b, QEvent::MouseButtonPress, QPoint(30, 7));
    // The mouse position is mapped to global coordinates, while menuX and menuY are taken as
    // global as they stand.
    QCOMPARE(b.shownAt, atMouse ? b.mapToGlobal(QPoint(30, 7)) : QPoint(menuX, menuY));
    // No rows: an empty menu, and nothing raised.
    QVERIFY(b.shownRows.isEmpty());
    QCOMPARE(menuAction.count(), 0);
}

void tst_PillButton::rows() {
    PillButton b;
    // ListCount reports the last index, not the number of rows: -1 when empty, 0 with one row.
    QCOMPARE(b.ListCount(), -1);
    QPixmap icon(4, 4);
    icon.fill(Qt::red);
    b.AddRow("one", icon, 1);
    QCOMPARE(b.ListCount(), 0);
    // Cache keys are compared, so the stored pixmap must keep the icon's identity, not just look
    // like it.
    QCOMPARE(b.Icon(0).cacheKey(), icon.cacheKey());
    b.AddRow("three", QPixmap(), 3);
    b.InsertRow(1, "two", QPixmap(), 2);
    b.InsertDivider(0);
    b.AddDivider();
    QCOMPARE(b.ListCount(), 4);
    const QStringList texts{b.List(0), b.List(1), b.List(2), b.List(3), b.List(4)};
    // A divider reads as "-" through List.
    QCOMPARE(texts, (QStringList{"-", "one", "two", "three", "-"}));
    QCOMPARE(b.RowTag(2), QVariant(2));
    QVERIFY(!b.RowTag(0).isValid());

    // Appending is AddRow's task: one past the last row names no row.
    b.InsertRow(b.ListCount() + 1, "past", QPixmap(), 9);
    QCOMPARE(b.ListCount(), 4);
    // RemoveRow at the last index removes the trailing divider, leaving "three" at index 3.
    b.RemoveRow(b.ListCount());
    QCOMPARE(b.ListCount(), 3);
    QCOMPARE(b.List(3), QStringLiteral("three"));

    b.List(1, "uno");
    b.RowTag(1, "tag");
    b.Icon(2, icon);
    QCOMPARE(b.List(1), QStringLiteral("uno"));
    QCOMPARE(b.RowTag(1), QVariant("tag"));
    QCOMPARE(b.Icon(2).cacheKey(), icon.cacheKey());

    // Indexes that name no row: nothing changes, reads are empty.
    for (const int bad : {-1, 4, 100}) {
        b.List(bad, "x");
        b.RowTag(bad, 5);
        b.Icon(bad, icon);
        b.RemoveRow(bad);
        b.InsertDivider(bad);
        QCOMPARE(b.List(bad), QString());
        QVERIFY(b.Icon(bad).isNull());
        QVERIFY(!b.RowTag(bad).isValid());
    }
    QCOMPARE(b.ListCount(), 3);
}

void tst_PillButton::missingOrBrokenSkins_data() {
    // An empty content writes no files; the folder rows differ only in whether Resources exists.
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<bool>("withFolder");
    QTest::newRow("no Resources folder") << QByteArray() << false;
    QTest::newRow("no files") << QByteArray() << true;
    QTest::newRow("files that are no pictures") << QByteArray("not a picture\n") << true;
    QTest::newRow("truncated pictures") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) << true;
}

// Without its skins the button still draws its caption, answers the mouse and never crashes.
void tst_PillButton::missingOrBrokenSkins() {
    QFETCH(QByteArray, content);
    QFETCH(bool, withFolder);
    testsupport::ProgramFolders sandbox;
    // The picture reader's complaints about the broken files are expected here.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg=false"));
    const QString resources = sandbox.programFolder() + "/Resources";
    if (!withFolder)
        QDir(resources).removeRecursively();
    if (!content.isEmpty()) {
        // The names come from the real Resources folder next to the test program, and each one is
        // overwritten in the sandbox with the test content.
        for (const QString& name :
             QDir(QCoreApplication::applicationDirPath() + "/Resources").entryList({"*.jpg"})) {
            QFile f(resources + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
    }

    PillButton b;
    b.resize(100, PillButton::kHeight);
    b.setCaption("Write");
    b.setHasMenu(false);
    b.show();
    // The skin must have failed to load, which proves the button below really runs without it.
    QVERIFY(PillSkins::popnormleft().isNull());
    QSignalSpy action(&b, &PillButton::ButtonAction);
    sendMouse(&b, QEvent::MouseButtonPress, QPoint(50, 9));
    sendMouse(&b, QEvent::MouseButtonRelease, QPoint(50, 9));
    QCOMPARE(action.count(), 1);
    const QImage face = b.renderButton();
    QVERIFY(!pixelsOf(face, kCaption).isEmpty());
    // Without masks the corner pixel is fully transparent, not an opaque default.
    QCOMPARE(qAlpha(face.pixel(2, 2)), 0);
    b.setHasMenu(true);
    b.setEnabled(false);
    QVERIFY(!pixelsOf(b.renderButton(), kDisabledCaption).isEmpty());
    // Drops the failed skins so later tests load the real ones again.
    PillSkins::sClearCache();
    QLoggingCategory::setFilterRules(QString());
}

void tst_PillButton::noWidthDrawsNothing() {
    PillButton b;
    b.resize(0, PillButton::kHeight);
    b.setCaption("Execute");
    // A zero width gives a null image rather than an empty picture; showing and repainting must
    // still not crash.
    QVERIFY(b.renderButton().isNull());
    b.show();
    b.repaint();
}

VEMO_QT_TEST_MAIN(tst_PillButton)
#include "tst_PillButton.moc"
