// The SQL history drawer at the main window: docked at its bottom from the start, a reused entry
// replaces the text of the real query editor, and the drawer closes with the window.
#include "MainControls.h"
#include "TestSupport.h"

#include "controls/PillButton.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "windows/wSQLHistory.h"

#include <QClipboard>
#include <QPlainTextEdit>

class TestHistoryDrawer : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup();
    void dockedAtTheBottomOfTheMainWindow();
    void reusedEntryReplacesTheQueryText();
    void opensAtItsDesignHeight();
    void listInTheSmallSystemFont();
};

// Deletes whatever main window and drawer a case left behind, so the next call to
// wMain::instance() builds both anew. Deleting a null pointer does nothing, which covers a case
// that already closed the window.
void TestHistoryDrawer::cleanup() {
    delete wMain::existing();
    delete wSQLHistory::existing();
}

void TestHistoryDrawer::dockedAtTheBottomOfTheMainWindow() {
    testsupport::Sandbox box;
    // Recording an entry before any main window exists must not build the drawer. The entry still
    // has to show in the drawer once the window creates it.
    mCodebaseStd::sUpdateSQLHistory("before the main window");
    QVERIFY(!wSQLHistory::existing());
    wMain* main = wMain::instance();
    wSQLHistory* drawer = wSQLHistory::existing();
    QVERIFY(drawer);
    QCOMPARE(drawer->parentWidget(), main);
    QCOMPARE(main->dockWidgetArea(drawer), Qt::BottomDockWidgetArea);
    QVERIFY(drawer->isVisible());
    // With no features the user cannot close, move or float the drawer.
    QCOMPARE(drawer->features(), QDockWidget::NoDockWidgetFeatures);
    QCOMPARE(drawer->texts(), QStringList{"before the main window"});
    QCOMPARE(drawer->widget()->maximumWidth(), 800);
    QCOMPARE(drawer->widget()->minimumHeight(), 119);
    // A taller drawer gives the list the height; the count, field and button stay at the bottom.
    drawer->widget()->resize(800, 237);
    // At a body height of 237 the list takes 175, which leaves 62 pixels below it. The design
    // height in opensAtItsDesignHeight gives 137 - 75 = 62 as well, so only the list grows.
    auto* list = drawer->findChild<platform::ListBox*>("lstSQLHistory");
    auto* button = drawer->findChild<PillButton*>("pilSearch");
    QCOMPARE(list->height(), 175);
    QCOMPARE(button->mapTo(drawer->widget(), QPoint(0, 0)), QPoint(693, 212));
    // Closing the main window takes the drawer with it. QTRY_VERIFY keeps processing events until
    // the drawer is gone, since its removal may come after close() returns.
    main->close();
    QTRY_VERIFY(!wSQLHistory::existing());
}

// Row 0 holds the newer entry, so double-clicking row 1 reuses the older select 'a'. The editor
// and the clipboard both get that text, and reuse adds no third entry.
void TestHistoryDrawer::reusedEntryReplacesTheQueryText() {
    testsupport::Sandbox box;
    wMain* main = wMain::instance();
    ui(main).edtQuery()->setPlainText("old text");
    mCodebaseStd::sUpdateSQLHistory("select 'a' from dual");
    mCodebaseStd::sUpdateSQLHistory("select 'b' from dual");
    auto* list = wSQLHistory::existing()->findChild<platform::ListBox*>("lstSQLHistory");
    // The list is sized so that both rows have visible rectangles to aim the double-click at.
    list->resize(600, 200);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(ui(main).edtQuery()->toPlainText(), QString("select 'a' from dual"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("select 'a' from dual"));
    QCOMPARE(wSQLHistory::existing()->texts().size(), 2);
}

void TestHistoryDrawer::opensAtItsDesignHeight() {
    testsupport::Sandbox box;
    wMain* main = wMain::instance();
    // Lets the initial layout run before the heights are read.
    QCoreApplication::processEvents();
    wSQLHistory* drawer = wSQLHistory::existing();
    QCOMPARE(drawer->widget()->height(), 137);
    QCOMPARE(drawer->findChild<platform::ListBox*>("lstSQLHistory")->height(), 75);
    // The main window's content keeps its own design size beside it.
    QCOMPARE(main->centralWidget()->size(), QSize(wMain::kDesignWidth, wMain::kDesignHeight));
}

void TestHistoryDrawer::listInTheSmallSystemFont() {
    testsupport::Sandbox box;
    wMain::instance();
    // Each of the three controls has to match the small system font in both point size and family.
    for (const char* name : {"lstSQLHistory", "sttRows", "edtFilter"}) {
        QWidget* control = wSQLHistory::existing()->findChild<QWidget*>(name);
        QCOMPARE(control->font().pointSizeF(), platform::smallSystemFont().pointSizeF());
        QCOMPARE(control->font().family(), platform::smallSystemFont().family());
    }
}

VEMO_TEST_MAIN(TestHistoryDrawer)
#include "tst_historydrawer.moc"
