// The help window: its topics word for word, its controls where designed under two platform codes,
// speech, printing to PDF (pages counted, cancel, nothing to print, a file that cannot be written),
// its placement under every platform code and at quit, the shared menus and the Help button.
#include "MainControls.h"
#include "PlacementRows.h"
#include "TestSupport.h"

#include "SpeechRecorder.h"
#include "TransitionRecorder.h"
#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/mMenu.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wMain.h"
#include "platform/WindowTransition.h"
#include "windows/tbHelp.h"
#include "windows/wHelp.h"
#include "windows/wSQLHistory.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QSlider>
#include <QtTest/qtestspontaneevent.h>

// Drives the help window through its single instance, fetched with wHelp::instance() and deleted
// after every test row by cleanup, checking each topic's exact text, control geometry under the
// platform codes set with mCodeBaseGlv::SETpPlatform, speech, PDF printing, stored placement, the
// shared menus and the flip played on close. Each test builds a StoreSandbox before anything else,
// so the cache database and the menu singleton exist before the window first opens. Dialogs,
// speech and window transitions are caught by test-support recorders and read back after the
// action. Print dialogs are answered from box.dialogs.printAnswers; with no answer queued the
// tests expect the print to end as a cancel.
class TestHelpWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup();
    void openingShowsThePrompt();
    void topicTexts_data();
    void topicTexts();
    void controlsWhereDesigned_data();
    void controlsWhereDesigned();
    void toolbarItems();
    void toolbarCannotBeHidden_data();
    void toolbarCannotBeHidden();
    void speak_data();
    void speak();
    void speakWithoutSpeechEngine();
    void printPages_data();
    void printPages();
    void printNothing();
    void printCancelled();
    void printToUnwritableFile();
    void transparencyFollowsTheSlider();
    void placementKept_data();
    void placementKept();
    void placementStoredAtQuit();
    void openedTwice();
    void helpButtonShowsTheWindow();
    void sharesTheMenus();
    void contextMenuIsTheEditMenu();
    void closingFlipsTheWindow();
    void closingWhileTheFlipPlays();
    void closeWithoutAFlip_data();
    void closeWithoutAFlip();
};

namespace {
// The windows fetch and store their placement in the local store, which the sandbox starts without.
struct StoreSandbox : testsupport::Sandbox {
    StoreSandbox() {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        // The menu bar offers its menus to the help window, as when the main window builds it.
        mMenu::instance();
    }
};

// Waits until every text asked for so far has reached the voice.
void drainSpeech(testsupport::SpeechRecorder& voice) {
    // Queues a marker behind everything asked for so far; the helper relies on texts reaching the
    // voice in order, so seeing the marker means all earlier texts have arrived. The marker is
    // then removed so comparisons see only the test's own texts.
    mCodebaseStd::sSpeakText("end");
    QTRY_VERIFY(voice.spoken.contains("end"));
    voice.spoken.removeAll("end");
}

// Window opacity goes to the display in 256 steps.
bool nearly(double a, double b) {
    // One display step is 1/255, about 0.0039, so the 0.005 tolerance accepts rounding to the
    // nearest step: 0.55 becomes 140/255, about 0.549.
    return qAbs(a - b) < 0.005;
}

// The text shown before any topic is chosen; several tests compare against it to show an action
// left the help text untouched.
const QString kPrompt = "Please select a Help Topic from the Menu above ...";

QComboBox* popup() {
    return wHelp::instance()->popupHELP;
}

QString helpText() {
    return wHelp::instance()->edtHelpText->toPlainText();
}

void choose(const QString& row) {
    // findText gives -1 for an unknown row, and setCurrentIndex(-1) clears the selection instead
    // of failing, so a misspelt row shows up only as a wrong text later.
    popup()->setCurrentIndex(popup()->findText(row));
}

// existing() is null once a window is gone, and deleting a null pointer does nothing, so windows
// that were never opened are skipped.
void closeWindows() {
    delete wHelp::existing();
    delete wMain::existing();
    delete wSQLHistory::existing();
}

// The frame's own placement rectangle in the content area's coordinates.
QRect inContent(QWidget* control) {
    // Mapping to content() keeps the rectangle free of the menu bar and toolbar heights above it.
    // Calling instance() here opens the help window if none exists.
    return QRect(control->mapTo(wHelp::instance()->content(), QPoint(0, 0)), control->size());
}

// Page count and each page's MediaBox, read from the raw PDF text rather than through a PDF
// library.
struct Pdf {
    int pages = 0;
    QList<QRectF> mediaBoxes;
};

Pdf readPdf(const QString& path) {
    QFile file(path);
    // An unreadable or missing file yields zero pages and no boxes, which then fails the page
    // comparisons.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 maps every byte to exactly one character, so compressed binary streams cannot break
    // the text scan.
    const QString text = QString::fromLatin1(file.readAll());
    Pdf pdf;
    // The negative lookahead drops "/Type /Pages", the page-tree node, so only real page objects
    // are counted.
    pdf.pages = int(text.count(QRegularExpression("/Type\\s*/Page(?!s)")));
    auto boxes = QRegularExpression("/MediaBox\\s*\\[([^\\]]*)\\]").globalMatch(text);
    while (boxes.hasNext()) {
        // simplified() collapses runs of whitespace, so split(' ') yields one part per number; a
        // box without exactly four numbers is skipped.
        const QStringList corners = boxes.next().captured(1).simplified().split(' ');
        if (corners.size() == 4)
            pdf.mediaBoxes << QRectF(QPointF(corners[0].toDouble(), corners[1].toDouble()),
                                     QPointF(corners[2].toDouble(), corners[3].toDouble()));
    }
    return pdf;
}

// A window's height in lines of the help text's font on a printed page of this resolution.
int linesPerPage(const QFont& font) {
    // The block height is given in points, 1/72 inch, and scaled to printer dots; at 1200 dots per
    // inch, for instance, 72 points become 1200 dots. The font is measured against the same
    // printer so both heights use the same unit.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QFontMetricsF metrics(font, &printer);
    const qreal blockHeight = (wHelp::kPageHeight - wHelp::kBlockInset) * printer.resolution() / 72.0;
    // Truncation drops a partly fitting line: a block 1000 dots high with 45-dot lines holds 22.
    return int(blockHeight / metrics.height());
}
} // namespace

// Qt calls cleanup after every test function and every data row, so each row starts with no help,
// main or history window open.
void TestHelpWindow::cleanup() {
    closeWindows();
}

// The first opening: visible and titled, the prompt shown with no topic selected, the five topics
// in order, the slider at 100, and focus in the read-only text, never on the slider.
void TestHelpWindow::openingShowsThePrompt() {
    StoreSandbox box;
    wHelp* help = wHelp::instance();
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QString("Help"));
    QCOMPARE(helpText(), kPrompt);
    QCOMPARE(popup()->currentIndex(), -1);
    QStringList rows;
    for (int i = 0; i < popup()->count(); ++i)
        rows << popup()->itemText(i);
    QCOMPARE(rows, QStringList({"Introduction", "Quick Start", "Windows", "Menus", "Removing Vemo"}));
    QCOMPARE(help->slideTransparency->value(), 100);
    QVERIFY(help->edtHelpText->isReadOnly());
    QCOMPARE(help->focusWidget(), help->edtHelpText);
    QCOMPARE(help->slideTransparency->focusPolicy(), Qt::NoFocus);
    QCOMPARE(help->grpHelp->title(), QString("Vemo Help System"));
    QVERIFY(box.dialogs.entries.isEmpty());
}

// Each topic's full text, compared exactly; Quick Start and Menus hold only two line ends.
void TestHelpWindow::topicTexts_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("Introduction") << "Introduction"
                                  << "Vemo is a Database Management Tool for Linux ...\n\n\n\n";
    QTest::newRow("Quick Start") << "Quick Start"
                                 << "\n\n";
    QTest::newRow("Windows")
        << "Windows"
        << QString::fromUtf8(
               "The Main Window:  This is where the majority of interaction with Vemo is carried out. Each "
               "toolbar button has a tooltip which is visible when you hover your mouse cursor over the "
               "button "
               "for a second.  Note  the \xE2\x80\x98slider\xE2\x80\x99 in the bottom left of the window.  "
               "This "
               "slider controls the transparency settings for the window.  Transparency settings as well as "
               "window size and position are saved when your quit the software.\n\n"
               "The Help Window:  The Help Window is accessed from either the Help option on the Menu or via "
               "the Help button on the Toolbar.  You can choose a number of help topics from the drop down "
               "menu.\n\n"
               "The About Window:  The About Window is accessed from the Menu and displays information "
               "relating to Vemo, Copyright, Version and other information.\n\n");
    QTest::newRow("Menus") << "Menus"
                           << "\n\n";
    QTest::newRow("Removing Vemo")
        << "Removing Vemo"
        << "As cmake --install lists every file it puts in place, Vemo is easy to remove:\n\n"
           "1. In Vemo's Servers window, delete your stored servers: their passwords leave the desktop "
           "keyring with them.\n\n"
           "2. In the folder of Vemo's sources, delete the files that cmake --install listed:  "
           "xargs -d '\\n' rm -- < build/default/install_manifest.txt\n\n"
           "3. Delete the program folder this leaves empty, share/vemo under the prefix Vemo was installed "
           "to:  rmdir ~/.local/share/vemo/Resources ~/.local/share/vemo  (or the same under /usr/local)\n\n"
           "4. Delete Vemo's own files in ~/.local/share/Vemo (or in the folder given with --data-dir).\n\n"
           "Vemo is now removed from your computer. The folders its files shared with other programs "
           "(bin, share/applications, share/icons and share/metainfo under the prefix) stay, even where "
           "they are now empty.\n\n";
}

void TestHelpWindow::topicTexts() {
    QFETCH(QString, row);
    QFETCH(QString, text);
    StoreSandbox box;
    choose(row);
    QCOMPARE(helpText(), text);
    // Choosing another topic and coming back shows the same text again.
    choose(row == "Menus" ? "Windows" : "Menus");
    choose(row);
    QCOMPARE(helpText(), text);
}

// Under L the popup is 10 pixels taller and 5 higher, so its vertical centre stays at 58 (48 + 10
// = 43 + 15), and the slider is hidden.
void TestHelpWindow::controlsWhereDesigned_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("sliderShown");
    QTest::addColumn<QRect>("popupRect");
    QTest::newRow("M") << "M" << true << QRect(32, 48, 397, 20);
    QTest::newRow("L: taller popup, no slider") << "L" << false << QRect(32, 43, 397, 30);
    QTest::newRow("W") << "W" << true << QRect(32, 48, 397, 20);
}

void TestHelpWindow::controlsWhereDesigned() {
    QFETCH(QString, platform);
    QFETCH(bool, sliderShown);
    QFETCH(QRect, popupRect);
    StoreSandbox box;
    // The code is set before instance() so the window is built under that platform.
    mCodeBaseGlv::SETpPlatform(platform);
    wHelp* help = wHelp::instance();
    QCOMPARE(help->content()->size(), QSize(461, 314));
    QCOMPARE(inContent(help->grpHelp), QRect(20, 14, 421, 260));
    QCOMPARE(inContent(help->popupHELP), popupRect);
    QCOMPARE(inContent(help->edtHelpText), QRect(32, 87, 397, 174));
    QCOMPARE(inContent(help->slideTransparency), QRect(20, 286, 100, 16));
    QCOMPARE(help->slideTransparency->isVisible(), sliderShown);

    // Enlarged: the box and the text grow, the popup stays, the slider keeps to the bottom.
    help->resize(help->size() + QSize(100, 50));
    QTRY_COMPARE(help->content()->size(), QSize(561, 364));
    QCOMPARE(inContent(help->grpHelp), QRect(20, 14, 521, 310));
    QCOMPARE(inContent(help->popupHELP), popupRect);
    QCOMPARE(inContent(help->edtHelpText), QRect(32, 87, 497, 224));
    QCOMPARE(inContent(help->slideTransparency), QRect(20, 336, 100, 16));
}

// Exactly three toolbar actions in order, Speak, Print and an item titled Untitled, each enabled
// with its tooltip.
void TestHelpWindow::toolbarItems() {
    StoreSandbox box;
    tbHelp* bar = wHelp::instance()->tbHelp1;
    const QList<QAction*> items = bar->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0), bar->tooSpeak);
    QCOMPARE(items.at(1), bar->tooPrint);
    QCOMPARE(items.at(2), bar->ToolItem1);
    QCOMPARE(bar->tooSpeak->text(), QString("Speak"));
    QCOMPARE(bar->tooSpeak->toolTip(), QString("Read the Help Text Aloud"));
    QCOMPARE(bar->tooPrint->text(), QString("Print"));
    QCOMPARE(bar->tooPrint->toolTip(), QString("Print the Help Text"));
    QCOMPARE(bar->ToolItem1->text(), QString("Untitled"));
    for (QAction* item : items)
        QVERIFY(item->isEnabled());
}

// A right-click on the toolbar or the menu bar offers no menu that could hide the toolbar.
void TestHelpWindow::toolbarCannotBeHidden_data() {
    QTest::addColumn<QString>("clicked");
    QTest::newRow("toolbar") << "tbHelp1";
    QTest::newRow("menu bar") << "menuBar";
}

void TestHelpWindow::toolbarCannotBeHidden() {
    QFETCH(QString, clicked);
    StoreSandbox box;
    wHelp* help = wHelp::instance();
    // The window must be exposed for mapToGlobal and any popup to mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(help));
    // A null popup menu means the main window offers no toolbar toggle on right-click.
    QCOMPARE(help->createPopupMenu(), nullptr);
    auto* target = help->findChild<QWidget*>(clicked);
    QVERIFY(target);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    // The event is sent and pending events processed; no active popup widget afterwards shows that
    // no menu opened.
    QCoreApplication::sendEvent(target, &rightClick);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QVERIFY(help->tbHelp1->isVisible());
    // Neither movable nor floatable, so the toolbar cannot be dragged off or detached.
    QVERIFY(!help->tbHelp1->isMovable());
    QVERIFY(!help->tbHelp1->isFloatable());
}

// An empty row leaves the prompt as the text; under L nothing is spoken and one warning is shown
// instead.
void TestHelpWindow::speak_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("row"); // empty: the prompt
    QTest::addColumn<QStringList>("spoken");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("the prompt") << "M"
                                << "" << QStringList{kPrompt} << QStringList{};
    QTest::newRow("line ends only") << "M"
                                    << "Quick Start" << QStringList{"\n\n"} << QStringList{};
    QTest::newRow("a topic under W")
        << "W"
        << "Introduction" << QStringList{"Vemo is a Database Management Tool for Linux ...\n\n\n\n"}
        << QStringList{};
    QTest::newRow("L speaks nothing")
        << "L"
        << "Windows" << QStringList{} << QStringList{"Sorry: Speech is Not Supported on Linux ..."};
}

void TestHelpWindow::speak() {
    QFETCH(QString, platform);
    QFETCH(QString, row);
    QFETCH(QStringList, spoken);
    QFETCH(QStringList, warnings);
    StoreSandbox box;
    testsupport::SpeechRecorder voice;
    // The platform is set before the trigger so the speak action checks that code.
    mCodeBaseGlv::SETpPlatform(platform);
    if (!row.isEmpty())
        choose(row);
    wHelp::instance()->tbHelp1->tooSpeak->trigger();
    drainSpeech(voice);
    QCOMPARE(voice.spoken, spoken);
    QCOMPARE(box.dialogs.messages(), warnings);
}

// With no usable voice the speech queue is expected to ask usable() and drop the text without
// starting speech or showing any dialog.
void TestHelpWindow::speakWithoutSpeechEngine() {
    // A machine without a speech engine or audio output: the text is dropped without a word.
    class NoVoice : public platform::SpeechVoice {
      public:
        // Mutable because usable() is const yet must count its calls.
        mutable int asked = 0;
        bool usable() const override {
            ++asked;
            return false;
        }
        void start(const QString&) override { QFAIL("nothing can be spoken"); }
    };
    StoreSandbox box;
    auto voice = std::make_unique<NoVoice>();
    NoVoice* noVoice = voice.get();
    // The queue takes ownership of the voice; the raw pointer stays valid only while the queue
    // lives, which spans the whole test.
    platform::SpeechQueue queue(std::move(voice));
    platform::setSpeechOutput(&queue);
    // The guard resets the speech output on every exit, including a failed check, so the queue is
    // not left installed after it is destroyed.
    auto restore = qScopeGuard([] { platform::setSpeechOutput(nullptr); });
    choose("Windows");
    wHelp::instance()->tbHelp1->tooSpeak->trigger();
    // Waiting until usable() has been asked shows the text reached the queue before the checks
    // run.
    QTRY_VERIFY(noVoice->asked > 0);
    QVERIFY(box.dialogs.entries.isEmpty());
    QCOMPARE(helpText().left(16), QString("The Main Window:"));
}

// The lines column: 0 means one page, -1 means the page count comes from wrapping and is only
// checked to be at least two.
void TestHelpWindow::printPages_data() {
    QTest::addColumn<QString>("text"); // empty: the prompt as the window opens
    QTest::addColumn<int>("lines");    // lines of the text when printed, 0 for one short block
    QTest::newRow("the prompt") << "" << 0;
    QTest::newRow("two empty lines") << "\n\n" << 0;
    QStringList many;
    for (int n = 1; n <= 300; ++n)
        many << QString("Line %1").arg(n);
    QTest::newRow("300 lines") << many.join('\n') << 300;
    // These two rows straddle one page boundary: perPage - 1 lines fit on one page, perPage + 1
    // lines need two.
    const int perPage = linesPerPage(QFont("Verdana", 11));
    QTest::newRow("a line less than a page") << many.mid(0, perPage - 1).join('\n') << perPage - 1;
    QTest::newRow("a line more than a page") << many.mid(0, perPage + 1).join('\n') << perPage + 1;
    // One paragraph that wraps over many lines: more than one page.
    QTest::newRow("one long paragraph") << QString("word ").repeated(6000) << -1;
}

void TestHelpWindow::printPages() {
    QFETCH(QString, text);
    QFETCH(int, lines);
    StoreSandbox box;
    wHelp* help = wHelp::instance();
    // An empty text leaves the prompt the window opened with.
    if (!text.isEmpty())
        help->edtHelpText->setPlainText(text);
    const QString pdf = box.dataFile("help.pdf");
    // The queued path answers the print dialog, sending the output to that PDF.
    box.dialogs.printAnswers << pdf;
    help->tbHelp1->tooPrint->trigger();

    // Exactly one dialog, the print dialog, and no error message.
    QCOMPARE(box.dialogs.entries.size(), 1);
    QCOMPARE(box.dialogs.entries.first().kind, QString("print"));
    const Pdf printed = readPdf(pdf);
    const int perPage = linesPerPage(help->edtHelpText->font());
    QVERIFY(perPage > 10);
    // Ceiling division: with 50 lines a page, 300 lines give (300 + 49) / 50 = 6 pages; 0 gives
    // one page and -1 takes the PDF's own count.
    const int expected = lines == -1 ? printed.pages : lines == 0 ? 1 : (lines + perPage - 1) / perPage;
    QVERIFY(printed.pages >= (lines == -1 ? 2 : 1));
    QCOMPARE(printed.pages, expected);
    QCOMPARE(printed.mediaBoxes.size(), expected);
    for (const QRectF& mediaBox : printed.mediaBoxes)
        QCOMPARE(mediaBox, QRectF(0, 0, 540, 648));
    // Printing leaves the shown text unchanged.
    QCOMPARE(helpText(), text.isEmpty() ? kPrompt : text);
}

// An empty text gives a Note message and no file, even though a file answer was queued for the
// print dialog.
void TestHelpWindow::printNothing() {
    StoreSandbox box;
    wHelp::instance()->edtHelpText->clear();
    box.dialogs.printAnswers << box.dataFile("never.pdf");
    wHelp::instance()->tbHelp1->tooPrint->trigger();
    QCOMPARE(box.dialogs.messages(), QStringList{"There is Nothing to Print ..."});
    QCOMPARE(box.dialogs.entries.first().icon, platform::MessageIcon::Note);
    QVERIFY(!QFile::exists(box.dataFile("never.pdf")));
}

// No answer is queued, so the print dialog is shown once and cancelled: no message and no PDF in
// the data folder.
void TestHelpWindow::printCancelled() {
    StoreSandbox box;
    choose("Windows");
    wHelp::instance()->tbHelp1->tooPrint->trigger();
    QCOMPARE(box.dialogs.entries.size(), 1);
    QCOMPARE(box.dialogs.entries.first().kind, QString("print"));
    QVERIFY(box.dialogs.messages().isEmpty());
    QCOMPARE(QDir(box.dataFolder()).entryList({"*.pdf"}), QStringList());
}

void TestHelpWindow::printToUnwritableFile() {
    StoreSandbox box;
    // A path inside a folder that does not exist cannot be opened for writing.
    box.dialogs.printAnswers << box.dataFile("no such folder/help.pdf");
    // The painter's warning is declared as expected so the test log does not count it as a
    // failure.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QPainter::begin.*"));
    wHelp::instance()->tbHelp1->tooPrint->trigger();
    QCOMPARE(box.dialogs.messages(), QStringList{"The Help Text Could Not Be Printed ..."});
    QCOMPARE(helpText(), kPrompt);
}

// Slider values are percentages of opacity: 10 gives 0.1 and 55 gives 0.55. The test expects the
// stored transparency to be 100 after closing at 55, and the reopened window to start opaque with
// the slider at 100.
void TestHelpWindow::transparencyFollowsTheSlider() {
    StoreSandbox box;
    wHelp* help = wHelp::instance();
    help->slideTransparency->setValue(10);
    QVERIFY(nearly(help->windowOpacity(), 0.1));
    help->slideTransparency->setValue(55);
    QVERIFY(nearly(help->windowOpacity(), 0.55));
    help->close();
    QTRY_VERIFY(!wHelp::existing());
    QCOMPARE(placementrows::stored("wHelp")->transparency, 100);
    QCOMPARE(wHelp::instance()->windowOpacity(), 1.0);
    QCOMPARE(wHelp::instance()->slideTransparency->value(), 100);
}

// Near the top-left corner, (5, 30) reopens at (20, 60); a window left of the screen at x = -40
// reopens at x = 0; a position in the open is kept exactly.
void TestHelpWindow::placementKept_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QPoint>("closedAt");
    QTest::addColumn<QPoint>("reopensAt");
    for (const QString code : {"M", "L"}) {
        const QByteArray tag = code.toLatin1();
        QTest::newRow(tag + ": near the corner") << code << QPoint(5, 30) << QPoint(20, 60);
        QTest::newRow(tag + ": left of the screen") << code << QPoint(-40, 300) << QPoint(0, 300);
        QTest::newRow(tag + ": in the open") << code << QPoint(250, 180) << QPoint(250, 180);
    }
}

void TestHelpWindow::placementKept() {
    QFETCH(QString, platform);
    QFETCH(QPoint, closedAt);
    QFETCH(QPoint, reopensAt);
    StoreSandbox box;
    mCodeBaseGlv::SETpPlatform(platform);
    wHelp* help = wHelp::instance();
    // The window is enlarged by 200 by 100 before it is closed.
    help->resize(help->size() + QSize(200, 100));
    help->move(closedAt);
    QTRY_COMPARE(help->pos(), closedAt);
    help->close();
    QTRY_VERIFY(!wHelp::existing());
    // The row holds content height, width, left, top and transparency: 314 + 100 = 414 and 461 +
    // 200 = 661.
    QCOMPARE(placementrows::stored("wHelp"), (placementrows::Row{414, 661, closedAt.x(), closedAt.y(), 100}));

    help = wHelp::instance();
    QCOMPARE(help->pos(), reopensAt);
    // The reopened window takes the stored position but its designed size of 461 by 314.
    QCOMPARE(help->content()->size(), QSize(461, 314));
    QVERIFY(box.dialogs.entries.isEmpty());
}

void TestHelpWindow::placementStoredAtQuit() {
    StoreSandbox box;
    wHelp::instance()->move(300, 200);
    QTRY_COMPARE(wHelp::instance()->pos(), QPoint(300, 200));
    // Invoking the signal emits aboutToQuit while the window is still open, as at quit.
    QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
    // The designed size 314 by 461 is stored with the moved position.
    QCOMPARE(placementrows::stored("wHelp"), (placementrows::Row{314, 461, 300, 200, 100}));
}

// instance() returns the open window rather than building a second one, and the chosen topic
// stays.
void TestHelpWindow::openedTwice() {
    StoreSandbox box;
    wHelp* first = wHelp::instance();
    choose("Windows");
    QCOMPARE(wHelp::instance(), first);
    QCOMPARE(helpText().left(16), QString("The Main Window:"));
    int windows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        windows += qobject_cast<wHelp*>(top) != nullptr;
    QCOMPARE(windows, 1);

    // Closed, it comes back new: the prompt again, no topic chosen.
    first->close();
    QTRY_VERIFY(!wHelp::existing());
    QCOMPARE(helpText(), kPrompt);
    QCOMPARE(popup()->currentIndex(), -1);
    QCOMPARE(popup()->count(), 5);
}

void TestHelpWindow::helpButtonShowsTheWindow() {
    StoreSandbox box;
    testsupport::SpeechRecorder voice;
    // The guard drains speech at every exit, so the greeting reaches the voice before the recorder
    // is destroyed.
    auto heardEverything = qScopeGuard([&voice] { drainSpeech(voice); }); // the main window's greeting
    wMain* main = wMain::instance();
    QVERIFY(!wHelp::existing());
    ui(main).tbMain1()->tooHelp->trigger();
    QVERIFY(wHelp::existing());
    wHelp* help = wHelp::existing();
    QVERIFY(help->isVisible());
    // Hidden but not closed: the second trigger shows the same window again instead of building a
    // new one.
    help->hide();
    ui(main).tbMain1()->tooHelp->trigger();
    QCOMPARE(wHelp::existing(), help);
    QVERIFY(help->isVisible());
}

// Each window has its own menu bar, but both carry the same actions, and menuItem finds the very
// QAction that mMenu::instance() holds; an unknown name gives null.
void TestHelpWindow::sharesTheMenus() {
    StoreSandbox box;
    testsupport::SpeechRecorder voice;
    auto heardEverything = qScopeGuard([&voice] { drainSpeech(voice); }); // the main window's greeting
    wMain* main = wMain::instance();
    wHelp* help = wHelp::instance();
    QVERIFY(help->menuBar() != main->menuBar());
    QCOMPARE(help->menuBar()->actions(), main->menuBar()->actions());
    for (const QString name : {"FileMenu", "EditMenu", "EnvironmentMenu", "HelpMenu", "FileQuit", "EditCopy",
                               "HelpAboutVemo", "HelpVemoHelp", "FileCheckForUpdates"}) {
        QVERIFY2(help->menuItem(name), qPrintable(name));
        QCOMPARE(help->menuItem(name), mMenu::instance()->item(name));
    }
    QCOMPARE(help->menuItem("NoSuchItem"), nullptr);
}

void TestHelpWindow::contextMenuIsTheEditMenu() {
    StoreSandbox box;
    wHelp* help = wHelp::instance();
    QMenu* edit = help->menuItem("EditMenu")->menu();
    QVERIFY(!edit->isVisible());
    // The mouse handler returns false and the Edit menu pops up; QTRY waits because the menu
    // appears after events are processed.
    QCOMPARE(help->edtHelpText_MouseDown(QPoint(10, 10)), false);
    QTRY_VERIFY(edit->isVisible());
    edit->hide();
    // Opening the menu leaves the text unchanged.
    QCOMPARE(helpText(), kPrompt);
}

namespace {
// The close the desktop asks for when the user closes the window.
bool closeAsTheUserDoes(QWidget* window) {
    // Returns whether the close was accepted: a rejected close means the window chose to play its
    // flip before going.
    QCloseEvent close;
    // As the framework's test functions deliver input: sendEvent would take the mark away.
    QSpontaneKeyEvent::setSpontaneous(&close);
    // notify delivers the event directly with the spontaneous mark intact.
    qApp->notify(window, &close);
    return close.isAccepted();
}
} // namespace

// The user's close flips the window away; the window stays until the flip has played, then goes.
void TestHelpWindow::closingFlipsTheWindow() {
    StoreSandbox box;
    testsupport::TransitionRecorder flips;
    // keepsPlaying holds every recorded flip unfinished until endPlaying is called.
    flips.keepsPlaying = true;
    wHelp* help = wHelp::instance();
    help->move(250, 180);
    QTRY_COMPARE(help->pos(), QPoint(250, 180));
    // The user's first close is rejected, and exactly one flip is asked for: left, over one
    // second, on this window.
    QVERIFY(!closeAsTheUserDoes(help));
    QCOMPARE(flips.entries.size(), 1);
    QCOMPARE(flips.entries.first().type, int(platform::kTransitionFlip));
    QCOMPARE(flips.entries.first().option, int(platform::kDirectionLeft));
    QCOMPARE(flips.entries.first().seconds, 1.0);
    QCOMPARE(flips.entries.first().window.data(), help);
    // Twenty milliseconds let queued events run; the window must still be visible while the flip
    // plays.
    QTest::qWait(20);
    QVERIFY(help->isVisible());
    // The placement is stored at the first close, before the flip ends.
    QCOMPARE(placementrows::stored("wHelp")->left, 250);
    flips.endPlaying();
    // Ending the flip deletes the window and asks for no second flip.
    QTRY_VERIFY(!wHelp::existing());
    QCOMPARE(flips.entries.size(), 1);
}

// A second close while the flip plays closes the window at once; the flip's end finds it gone.
void TestHelpWindow::closingWhileTheFlipPlays() {
    StoreSandbox box;
    testsupport::TransitionRecorder flips;
    flips.keepsPlaying = true;
    // QPointer becomes null when the window is deleted, so the flip's end can be checked against a
    // window that is gone.
    QPointer<wHelp> help = wHelp::instance();
    QVERIFY(!closeAsTheUserDoes(help));
    // A direct close while the flip plays is accepted at once.
    QVERIFY(help->close());
    QTRY_VERIFY(!help);
    // Ending the flip afterwards records nothing new and shows no dialog.
    flips.endPlaying();
    QCOMPARE(flips.entries.size(), 1);
    QVERIFY(box.dialogs.entries.isEmpty());
}

// No flip to wait for: effects switched off, a display that cannot show it, or a close the program
// asks for (a quit), which wants its answer at once.
void TestHelpWindow::closeWithoutAFlip_data() {
    QTest::addColumn<bool>("byTheUser");
    QTest::addColumn<bool>("flipShows");
    QTest::addColumn<int>("flips");
    // With accept false the recorder refuses the flip: it is asked for once, but the user's close
    // is then accepted at once. The program's own close asks for no flip at all.
    QTest::newRow("the display cannot show it") << true << false << 1;
    QTest::newRow("the program's own close") << false << true << 0;
}

void TestHelpWindow::closeWithoutAFlip() {
    QFETCH(bool, byTheUser);
    QFETCH(bool, flipShows);
    QFETCH(int, flips);
    StoreSandbox box;
    testsupport::TransitionRecorder player;
    player.keepsPlaying = true;
    player.accept = flipShows;
    QPointer<wHelp> help = wHelp::instance();
    help->move(250, 180);
    QTRY_COMPARE(help->pos(), QPoint(250, 180));
    // Both kinds of close must be accepted immediately.
    QVERIFY(byTheUser ? closeAsTheUserDoes(help) : help->close());
    QCOMPARE(player.entries.size(), flips);
    // The placement is stored whether or not a flip was asked for.
    QCOMPARE(placementrows::stored("wHelp")->left, 250);
    QVERIFY(box.dialogs.entries.isEmpty());
}

VEMO_TEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
