/*
 * Draws each program icon by running a painting function on a transparent square canvas and writes
 * it as a PNG, every icon but the folder together with a grey mask made from its alpha. The
 * painter is not scaled, so each function draws in pixel coordinates that fit the size writeIcons
 * gives it (16 for folder and database, 32 for the rest). Coordinates ending in .5 put one-pixel
 * strokes on pixel centres so they stay sharp. The functions share a small palette and artkit's
 * gradient and outline rules, and writeIcons alone fixes each file's name and size.
 */
#include "IconArt.h"

#include "ArtKit.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <functional>

namespace iconart {
namespace {

using artkit::outlineOf;

const QColor kSteel(0x8E, 0xA0, 0xB4);
const QColor kBlue(0x3C, 0x7F, 0xD4);
const QColor kPaper(0xF2, 0xF4, 0xF7);
const QColor kAmber(0xE8, 0xB6, 0x45);
const QColor kRed(0xD2, 0x34, 0x34);
const QColor kLamp(0x3C, 0xC8, 0x4A);

using Painting = std::function<void(QPainter&)>;

// Makes the canvas, switches on antialiasing and runs the painting function on it; the function
// sees a bare painter and sets its own pens and brushes.
QImage draw(int size, const Painting& painting) {
    QImage image = artkit::canvas(size, size);
    QPainter p(&image);
    artkit::prepare(p);
    painting(p);
    return image;
}

void lamp(QPainter& p, QPointF centre, qreal radius) {
    // A filled disc with a thin outline darker than the lamp colour; servers and printer both use
    // it.
    p.setPen(QPen(outlineOf(kLamp), 0.8));
    p.setBrush(kLamp);
    p.drawEllipse(centre, radius, radius);
}

// Crisp strokes of "text" on paper: whole-pixel bars, two pixels high.
void textLine(QPainter& p, int x, int y, int length, const QColor& colour) {
    p.fillRect(QRect(x, y, length, 2), colour);
}

// Three rack units stacked, each with its lamp and two drive slots.
void servers(QPainter& p) {
    // Unit tops are 3.5, 12.5 and 21.5, and each box is 7 high, so the boxes end at 10.5, 19.5 and
    // 28.5 with two pixels between them; the lamp sits at top + 3.5, the box's vertical middle.
    for (int unit = 0; unit < 3; ++unit) {
        const qreal top = 3.5 + unit * 9;
        QPainterPath box;
        box.addRoundedRect(QRectF(3.5, top, 25, 7), 1.5, 1.5);
        artkit::shape(p, box, kSteel);
        lamp(p, QPointF(8, top + 3.5), 1.4);
        // int(top) truncates, so for the first unit (top 3.5) the two slots fall on whole rows 5
        // and 7, inside the box.
        p.fillRect(QRect(13, int(top) + 2, 12, 1), outlineOf(kSteel));
        p.fillRect(QRect(13, int(top) + 4, 12, 1), outlineOf(kSteel));
    }
}

// A sheet with a folded corner and indented lines of code.
void scripts(QPainter& p) {
    QPainterPath sheet;
    sheet.moveTo(6.5, 2.5);
    sheet.lineTo(20.5, 2.5);
    sheet.lineTo(26.5, 8.5);
    sheet.lineTo(26.5, 29.5);
    sheet.lineTo(6.5, 29.5);
    sheet.closeSubpath();
    // Lighten and darken factors of 104 keep the paper almost flat.
    p.setBrush(artkit::surface(sheet.boundingRect(), kPaper, 104, 104));
    p.setPen(QPen(QColor(0x7A, 0x86, 0x94), 1.0));
    p.drawPath(sheet);

    // The cut corner runs from (20.5, 2.5) to (26.5, 8.5); this triangle fills it as the
    // folded-over flap.
    QPainterPath fold;
    fold.moveTo(20.5, 2.5);
    fold.lineTo(20.5, 8.5);
    fold.lineTo(26.5, 8.5);
    fold.closeSubpath();
    p.setBrush(QColor(0xD3, 0xD9, 0xE1));
    p.drawPath(fold);

    const QColor keyword = kBlue.darker(110);
    const QColor name(0x55, 0x5F, 0x6B);
    const QColor value(0x3B, 0x96, 0x48);
    // Lines start every three rows with bars two high, leaving a one-pixel gap; x 12 instead of 9
    // indents the inner lines by three pixels.
    textLine(p, 9, 11, 8, keyword);
    textLine(p, 9, 14, 13, name);
    textLine(p, 12, 17, 11, value);
    textLine(p, 12, 20, 8, name);
    textLine(p, 9, 23, 12, keyword);
    textLine(p, 9, 26, 6, name);
}

// A loudspeaker sending out two sound waves.
void speaker(QPainter& p) {
    QPainterPath body;
    body.moveTo(3.5, 12.5);
    body.lineTo(9.5, 12.5);
    body.lineTo(16.5, 6.5);
    body.lineTo(16.5, 25.5);
    body.lineTo(9.5, 19.5);
    body.lineTo(3.5, 19.5);
    body.closeSubpath();
    artkit::shape(p, body, QColor(0x6A, 0x7A, 0x8E));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap));
    // Both arcs centre on (16.5, 16), the cone's front edge at its vertical middle; Qt counts
    // angles in sixteenths of a degree, so -45 to +45 degrees gives the right-facing half of each
    // ring.
    for (const qreal radius : {5.0, 9.5}) {
        const QRectF ring(16.5 - radius, 16 - radius, 2 * radius, 2 * radius);
        p.drawArc(ring, -45 * 16, 90 * 16);
    }
}

// A magnifying glass with a plus in its lens.
void zoomIn(QPainter& p) {
    // The same line is stroked twice: a 6-wide dark stroke, then a 3.6-wide lighter one, leaving a
    // 1.2-pixel dark edge on each side. The handle comes before the lens, so the lens covers its
    // inner end.
    p.setPen(QPen(QColor(0x4A, 0x36, 0x24), 6.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20.5, 20.5), QPointF(27.5, 27.5));
    p.setPen(QPen(QColor(0x8C, 0x62, 0x3A), 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20.5, 20.5), QPointF(27.5, 27.5));

    const QPointF centre(13, 13);
    // The gradient's centre (10, 9) lies up and left of the lens centre (13, 13), so the lens is
    // brightest at its upper left.
    QRadialGradient glass(QPointF(10, 9), 12);
    glass.setColorAt(0.0, QColor(0xF4, 0xF9, 0xFF));
    glass.setColorAt(1.0, QColor(0xB4, 0xD2, 0xF0));
    p.setBrush(glass);
    p.setPen(QPen(QColor(0x55, 0x64, 0x78), 2.4));
    p.drawEllipse(centre, 9.3, 9.3);

    const QColor plus = kBlue.darker(115);
    // Two 8-by-2 bars crossing at rows and columns 12 and 13, around the lens centre.
    p.fillRect(QRect(9, 12, 8, 2), plus);
    p.fillRect(QRect(12, 9, 2, 8), plus);
}

// A floppy disk: the usual sign for saving a file.
void saveFile(QPainter& p) {
    QPainterPath disk;
    disk.moveTo(4.5, 6.5);
    // Three corners are rounded with quadratic curves; the top right is instead cut diagonally
    // from (24.5, 4.5) to (27.5, 7.5).
    disk.quadTo(4.5, 4.5, 6.5, 4.5);
    disk.lineTo(24.5, 4.5);
    disk.lineTo(27.5, 7.5);
    disk.lineTo(27.5, 25.5);
    disk.quadTo(27.5, 27.5, 25.5, 27.5);
    disk.lineTo(6.5, 27.5);
    disk.quadTo(4.5, 27.5, 4.5, 25.5);
    disk.closeSubpath();
    artkit::shape(p, disk, kBlue);

    // The metal shutter with its window.
    p.setPen(QPen(QColor(0x6E, 0x76, 0x82), 1.0));
    // The shutter's top edge lies on the disk's top edge at y 4.5; the dark fill inside it is the
    // window.
    p.setBrush(artkit::surface(QRectF(9.5, 4.5, 13, 8), QColor(0xC8, 0xCE, 0xD6), 120, 108));
    p.drawRect(QRectF(9.5, 4.5, 13, 8));
    p.fillRect(QRect(18, 6, 3, 5), QColor(0x3A, 0x44, 0x52));

    // The label, with two written lines.
    p.setPen(QPen(QColor(0x9A, 0xA4, 0xB2), 1.0));
    p.setBrush(QColor(0xFB, 0xFB, 0xFC));
    p.drawRect(QRectF(8.5, 16.5, 15, 11));
    p.fillRect(QRect(11, 20, 10, 1), QColor(0x9A, 0xA4, 0xB2));
    p.fillRect(QRect(11, 23, 10, 1), QColor(0x9A, 0xA4, 0xB2));
}

// A blue disc with a white question mark.
void help(QPainter& p) {
    QPainterPath disc;
    disc.addEllipse(QPointF(16, 16), 13.5, 13.5);
    artkit::shape(p, disc, kBlue);

    QPainterPath mark;
    // The arc runs from the left point (11.5, 12) over the top to (20.5, 12), since a negative
    // sweep goes clockwise; the cubic then bends the stroke down to (16, 18.5), above the dot at
    // 23.5.
    mark.moveTo(11.5, 12.0);
    mark.arcTo(QRectF(11.5, 7.5, 9, 9), 180, -180);
    mark.cubicTo(20.5, 15.0, 16.0, 15.5, 16.0, 18.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 23.5), 1.9, 1.9);
}

// A lifebuoy: red and white quarters on a ring.
void support(QPainter& p) {
    const QPointF centre(16, 16);
    QPainterPath ring;
    ring.addEllipse(centre, 13.5, 13.5);
    ring.addEllipse(centre, 6.0, 6.0);
    // With odd-even filling the inner circle of radius 6 becomes a hole, leaving a ring.
    ring.setFillRule(Qt::OddEvenFill);

    p.setPen(Qt::NoPen);
    p.setBrush(artkit::surface(ring.boundingRect(), QColor(0xF0, 0xF0, 0xF0), 110, 108));
    p.drawPath(ring);

    p.save();
    // Clipping to the ring makes the pie slices colour only the ring; each slice starts at 23 +
    // 90k degrees and spans 44, centred on the diagonals 45, 135, 225 and 315.
    p.setClipPath(ring);
    p.setBrush(artkit::surface(ring.boundingRect(), kRed));
    const QRectF around(1, 1, 30, 30);
    for (int quarter = 0; quarter < 4; ++quarter)
        p.drawPie(around, (45 - 22 + quarter * 90) * 16, 44 * 16);
    p.restore();

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outlineOf(kRed), 1.0));
    // The outline comes last with no brush so it lies over the edges of both the white and the red
    // parts.
    p.drawPath(ring);
}

// A printer with a sheet going in at the back and a printed sheet coming out at the front.
void printer(QPainter& p) {
    const QColor rule(0x9A, 0xA4, 0xB2);
    p.setPen(QPen(rule, 1.0));
    p.setBrush(QColor(0xFB, 0xFB, 0xFC));
    // The incoming sheet is drawn first; the body, from y 11.5, then covers its lower part.
    p.drawRect(QRectF(9.5, 3.5, 13, 10));

    QPainterPath body;
    body.addRoundedRect(QRectF(3.5, 11.5, 25, 12), 2.5, 2.5);
    artkit::shape(p, body, QColor(0x9C, 0xA6, 0xB2));
    p.fillRect(QRect(7, 19, 18, 2), QColor(0x3A, 0x44, 0x52));
    lamp(p, QPointF(24.5, 15), 1.4);

    p.setPen(QPen(rule, 1.0));
    p.setBrush(QColor(0xFB, 0xFB, 0xFC));
    // The outgoing sheet is drawn after the body and its slot, so it lies in front of them.
    p.drawRect(QRectF(8.5, 20.5, 15, 9));
    p.fillRect(QRect(11, 23, 10, 1), rule);
    p.fillRect(QRect(11, 26, 7, 1), rule);
}

// A manila folder with its tab.
void folder(QPainter& p) {
    // The rear with its tab is drawn first in a darker amber; the front panel, from y 6.5, then
    // covers all of it but the tab and a top strip.
    const QColor back = kAmber.darker(118);
    QPainterPath rear;
    rear.moveTo(1.5, 13.5);
    rear.lineTo(1.5, 3.0);
    rear.quadTo(1.5, 2.5, 2.0, 2.5);
    rear.lineTo(6.0, 2.5);
    rear.lineTo(7.5, 4.5);
    rear.lineTo(14.0, 4.5);
    rear.quadTo(14.5, 4.5, 14.5, 5.0);
    rear.lineTo(14.5, 13.5);
    rear.closeSubpath();
    p.setBrush(back);
    p.setPen(QPen(outlineOf(kAmber), 1.0));
    p.drawPath(rear);

    QPainterPath front;
    front.addRoundedRect(QRectF(1.5, 6.5, 13, 7), 0.8, 0.8);
    artkit::shape(p, front, kAmber);
}

// A database: a cylinder of stacked disks.
void database(QPainter& p) {
    const QColor base(0x4F, 0x86, 0xCC);
    const qreal left = 2.5, width = 11, top = 3.5, bottom = 12.5, ry = 2.0;

    QPainterPath drum;
    // The outline runs down the left side, around the lower half of the bottom ellipse, up the
    // right side and over the top half of the top ellipse.
    drum.moveTo(left, top);
    drum.lineTo(left, bottom);
    drum.arcTo(QRectF(left, bottom - ry, width, 2 * ry), 180, 180);
    drum.lineTo(left + width, top);
    drum.arcTo(QRectF(left, top - ry, width, 2 * ry), 0, 180);
    drum.closeSubpath();

    // Shaded like a cylinder lit from the upper left.
    QLinearGradient shade(left, 0, left + width, 0);
    shade.setColorAt(0.0, base);
    shade.setColorAt(0.3, base.lighter(140));
    shade.setColorAt(1.0, base.darker(130));
    p.setBrush(shade);
    p.setPen(QPen(outlineOf(base), 1.0));
    p.drawPath(drum);

    // The seams between the disks, kept inside the drum's outline.
    p.save();
    p.setClipPath(drum);
    p.setBrush(Qt::NoBrush);
    QColor seam = outlineOf(base);
    seam.setAlpha(170);
    p.setPen(QPen(seam, 1.0));
    // The seams at y 6.5 and 9.5 are lower half-ellipses like the bottom edge, and the clip keeps
    // their antialiased ends inside the drum.
    for (const qreal y : {6.5, 9.5})
        p.drawArc(QRectF(left, y - ry, width, 2 * ry), 180 * 16, 180 * 16);
    p.restore();

    p.setPen(QPen(outlineOf(base), 1.0));
    p.setBrush(base.lighter(170));
    // The lighter top cap is drawn last, over the drum's top arc, as a full ellipse.
    p.drawEllipse(QRectF(left, top - ry, width, 2 * ry));
}

void writeWithMask(const QString& outDir, const QString& name, const QImage& icon) {
    // Writes name.png and nameMask.png beside it.
    artkit::save(icon, outDir, name + ".png");
    artkit::save(artkit::greyMaskOf(icon), outDir, name + "Mask.png");
}

} // namespace

void writeIcons(const QString& outDir) {
    // The folder alone is written without a mask.
    artkit::save(draw(kSidebarSize, folder), outDir, "folder.png");
    writeWithMask(outDir, "database", draw(kSidebarSize, database));
    writeWithMask(outDir, "servers", draw(kToolbarSize, servers));
    writeWithMask(outDir, "scripts", draw(kToolbarSize, scripts));
    writeWithMask(outDir, "speaker", draw(kToolbarSize, speaker));
    writeWithMask(outDir, "zoom_in", draw(kToolbarSize, zoomIn));
    writeWithMask(outDir, "savefile", draw(kToolbarSize, saveFile));
    writeWithMask(outDir, "help", draw(kToolbarSize, help));
    writeWithMask(outDir, "support", draw(kToolbarSize, support));
    writeWithMask(outDir, "printer", draw(kToolbarSize, printer));
}

} // namespace iconart
