// The main window's look beyond its controls' places: list rows and dragging, fonts, a toolbar that
// nothing hides, and a query editor that stays dark on white under any desktop colours.
#include "MainControls.h"
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wMain.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// Opens the main window in a sandbox for one test. The cache database is made before the window,
// and pending events are run afterwards, so that whatever the window queued while it was built has
// been delivered before the test looks at it.
struct Window {
    testsupport::Sandbox box;
    wMain* w;
    Window() {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        w = wMain::instance();
        QCoreApplication::processEvents();
    }
    // The destructor body runs before the members are destroyed, so the window is deleted while
    // the sandbox is still in place.
    ~Window() { delete w; }
    // Searches only under the central widget, and returns null when no list has that object name;
    // the test checks for that before using it.
    platform::ListBox* list(const QString& name) const {
        return w->centralWidget()->findChild<platform::ListBox*>(name);
    }
};

// A desktop with light text on a dark ground.
QPalette darkDesktop() {
    // Starts from a default palette and overrides four roles; every other role keeps its default.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    return dark;
}

} // namespace

class TestMainWindowLook : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void listRowsAndDragging_data();
    void listRowsAndDragging();
    void listsInTheSmallSystemFont();
    void toolbarCannotBeHidden();
    void queryEditorDarkOnWhite_data();
    void queryEditorDarkOnWhite();
};

void TestMainWindowLook::listRowsAndDragging_data() {
    QTest::addColumn<QString>("name");
    // A positive value is compared exactly; -1 only asks that a row is at least as tall as the
    // list's font.
    QTest::addColumn<int>("rowHeight"); // -1: fits the font
    QTest::addColumn<bool>("dragging");
    // These nine lists share one row height of 14 and have no dragging.
    for (const char* name : {"lstTables", "lstSequences", "lstViews", "lstColumns", "lstTriggers",
                             "lstIndexes", "lstTables2", "lstIndexes2", "lstColumns2"})
        QTest::newRow(name) << QString(name) << 14 << false;
    QTest::newRow("lstVersion") << "lstVersion" << -1 << false;
    // lstResults is the only list here with dragging on, and its rows are 20 pixels high.
    QTest::newRow("lstResults") << "lstResults" << 20 << true;
}

void TestMainWindowLook::listRowsAndDragging() {
    QFETCH(QString, name);
    QFETCH(int, rowHeight);
    QFETCH(bool, dragging);
    Window win;
    platform::ListBox* list = win.list(name);
    QVERIFY(list);
    // A row is added so that rowHeight(0) has a row to measure, and events are run so its height
    // has been set.
    list->AddRow(QStringLiteral("row"));
    QCoreApplication::processEvents();
    if (rowHeight > 0)
        QCOMPARE(list->rowHeight(0), rowHeight);
    else
        QVERIFY(list->rowHeight(0) >= list->fontMetrics().height());
    // Plain dragging and drag-to-reorder are expected to be on or off together.
    QCOMPARE(list->EnableDrag(), dragging);
    QCOMPARE(list->EnableDragReorder(), dragging);
}

void TestMainWindowLook::listsInTheSmallSystemFont() {
    Window win;
    for (const char* name : {"lstTables", "lstColumns", "lstVersion", "lstTables2", "lstColumns2"}) {
        const QFont font = win.list(name)->font();
        // Only the point size and the family are compared, so other font attributes may differ
        // from the small system font.
        QCOMPARE(font.pointSizeF(), platform::smallSystemFont().pointSizeF());
        QCOMPARE(font.family(), platform::smallSystemFont().family());
    }
}

void TestMainWindowLook::toolbarCannotBeHidden() {
    Window win;
    // The window must be exposed so that the right click reaches a toolbar that is shown.
    QVERIFY(QTest::qWaitForWindowExposed(win.w));
    // A null popup menu means the main window offers no menu for hiding its toolbars.
    QCOMPARE(win.w->createPopupMenu(), nullptr);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 ui(win.w).tbMain1()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(ui(win.w).tbMain1(), &rightClick);
    QCoreApplication::processEvents();
    // No popup has opened after the right click, so no hide menu was shown.
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QVERIFY(ui(win.w).tbMain1()->isVisible());
    QVERIFY(!ui(win.w).tbMain1()->isMovable());
    QVERIFY(!ui(win.w).tbMain1()->isFloatable());
}

void TestMainWindowLook::queryEditorDarkOnWhite_data() {
    QTest::addColumn<bool>("darkBeforeOpening");
    QTest::newRow("dark desktop at start") << true;
    QTest::newRow("desktop turns dark later") << false;
}

void TestMainWindowLook::queryEditorDarkOnWhite() {
    QFETCH(bool, darkBeforeOpening);
    // The desktop palette is kept so it can be put back once the test is done.
    const QPalette desktop = QApplication::palette();
    // One row sets the dark palette before the window is built, the other after it, so the editor
    // keeps white and black in both cases.
    if (darkBeforeOpening)
        QApplication::setPalette(darkDesktop());
    Window win;
    if (!darkBeforeOpening)
        QApplication::setPalette(darkDesktop());
    QPlainTextEdit* editor = ui(win.w).edtQuery();
    editor->setPlainText(QStringLiteral("zzzz"));
    QCoreApplication::processEvents();
    QCOMPARE(editor->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(editor->palette().color(QPalette::Text), QColor(Qt::black));
    // Seen on screen: a white ground, and the typed word darker than it.
    editor->resize(300, 100);
    const QImage seen = editor->viewport()->grab().toImage();
    QCOMPARE(seen.pixelColor(seen.width() - 5, seen.height() - 5), QColor(Qt::white));
    // qGray gives 0 to 255. The darkest pixel in the top-left 60 by 30 area, where the text is
    // drawn, must be under 100 to show dark glyphs on the white ground.
    int darkest = 255;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            darkest = std::min(darkest, qGray(seen.pixel(x, y)));
    QVERIFY2(darkest < 100, qPrintable(QString::number(darkest)));
    QApplication::setPalette(desktop);
}

VEMO_TEST_MAIN(TestMainWindowLook)
#include "tst_mainwindowlook.moc"
