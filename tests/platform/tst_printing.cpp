// Printing: block-by-block drawing of a text, as printed pages take it (each block holds whole
// lines within its rectangle, in order, until the text is used up), and the print dialog's offer of
// a PDF file when no printer is installed.
#include "TestMain.h"

#include "platform/Dialogs.h"
#include "platform/StyledTextPrinter.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

class TestPrinting : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void blocksHoldWholeLines_data();
    void blocksHoldWholeLines();
    void inkStaysInTheBlock();
    void lineTallerThanTheBlock();
    void drawnInTheGivenColour();
    void pdfOfferedWithoutPrinter();
};

namespace {
constexpr int kPageWidth = 540;
constexpr int kPageHeight = 648;
const QRect kBlock(36, 36, 492, 600);

// A page at 72 dots per inch, so that one point is one pixel.
QImage page() {
    QImage image(kPageWidth, kPageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMetre = qRound(72 / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

QRect inkOf(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Draws the whole text block by block, a fresh page for each, and returns the pages.
QList<QImage> printAll(const QString& text, const QFont& font, int blockHeight = kBlock.height()) {
    QImage first = page();
    platform::StyledTextPrinter printer(text, font, Qt::black, &first, kBlock.width());
    QList<QImage> pages;
    while (!printer.eof() && pages.size() < 1000) {
        QImage image = page();
        QPainter painter(&image);
        printer.drawBlock(painter, kBlock.left(), kBlock.top(), blockHeight);
        painter.end();
        pages << image;
    }
    return pages;
}

QFont textFont() {
    return QFont(QStringLiteral("DejaVu Sans"), 11);
}

qreal lineHeight(const QFont& font) {
    QImage device = page();
    return QFontMetricsF(font, &device).height();
}

int linesPerBlock() {
    return int(kBlock.height() / lineHeight(textFont()));
}
} // namespace

void TestPrinting::blocksHoldWholeLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blocks");
    const int perBlock = linesPerBlock();
    QStringList lines;
    for (int n = 1; n <= 3 * perBlock + 5; ++n)
        lines << QString("Line %1").arg(n);
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("two empty lines") << "\n\n" << 1;
    QTest::newRow("one line") << "Please select a Help Topic from the Menu above ..." << 1;
    QTest::newRow("a block less one line") << lines.mid(0, perBlock - 1).join('\n') << 1;
    QTest::newRow("a block and one line") << lines.mid(0, perBlock + 1).join('\n') << 2;
    QTest::newRow("three blocks and a bit") << lines.join('\n') << 4;
}

void TestPrinting::blocksHoldWholeLines() {
    QFETCH(QString, text);
    QFETCH(int, blocks);
    QCOMPARE(printAll(text, textFont()).size(), blocks);
}

void TestPrinting::inkStaysInTheBlock() {
    // A long paragraph wraps at the block's width and runs over several blocks.
    const QList<QImage> pages = printAll(QString("wrapping words ").repeated(1500), textFont());
    QVERIFY(pages.size() > 1);
    for (const QImage& image : pages) {
        const QRect ink = inkOf(image);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(
            kBlock.contains(ink),
            qPrintable(
                QString("ink at %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        // The text starts at the block's top left corner.
        QVERIFY(ink.left() - kBlock.left() < 4);
        QVERIFY(ink.top() - kBlock.top() < 8);
    }
    // Every block but the last is filled to within a line of its bottom.
    QVERIFY(kBlock.bottom() - inkOf(pages.first()).bottom() < 2 * lineHeight(textFont()));
}

void TestPrinting::lineTallerThanTheBlock() {
    QFont huge = textFont();
    huge.setPointSize(72);
    const QList<QImage> pages = printAll("one\ntwo\nthree", huge, 40);
    QCOMPARE(pages.size(), 3);
    for (const QImage& image : pages)
        QVERIFY(QRect(kBlock.topLeft(), QSize(kBlock.width(), 40)).contains(inkOf(image)));
}

void TestPrinting::drawnInTheGivenColour() {
    QImage image = page();
    platform::StyledTextPrinter printer("MMMMMMMM", textFont(), QColor(0x33, 0x33, 0x33), &image,
                                        kBlock.width());
    QPainter painter(&image);
    printer.drawBlock(painter, kBlock.left(), kBlock.top(), kBlock.height());
    painter.end();
    QVERIFY(printer.eof());
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    QCOMPARE(darkest, 0x33);
}

void TestPrinting::pdfOfferedWithoutPrinter() {
    QPrinter printer;
    const QString suggested = QDir::temp().filePath("Vemo Help.pdf");
    platform::offerPdfWhenNoPrinter(&printer, suggested);
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
        QVERIFY(printer.outputFileName() != suggested);
        QSKIP("a printer is installed here: the dialog offers it");
    }
    QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(printer.outputFileName(), suggested);
}

VEMO_QT_TEST_MAIN(TestPrinting)
#include "tst_printing.moc"
