// The main window's placement: restored from the screen-settings values with their bounds, and
// saved when it closes unless the preference files were deleted. While it exists, its version list
// is what bug reports carry.
#include "MainControls.h"
#include "TestSupport.h"

#include "../windows/LoopbackHttpServer.h"
#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mScreenSettings.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"
#include "windows/cAutoUpdate.h"
#include "windows/wSQLHistory.h"

#include <QUrlQuery>

#include <QDir>
#include <QFile>
#include <QScreen>

#include <limits>

namespace {
void storePlacement(int height, int width, int left, int top, int transparency) {
    mScreenSettings::sSavePrefs("wMain", {height, width, left, top, transparency});
    mScreenSettings::sResetAll();
    mScreenSettings::sLoadPrefs();
}
} // namespace

class TestMainWindowLifecycle : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // As the program does at start-up: the update check sits above the main window.
    void initTestCase() { cAutoUpdate::sRegisterUpdateCheck(); }
    void placementRestore_data();
    void placementRestore();
    void placedBeforeShown();
    void restoredOnTheScreen_data();
    void restoredOnTheScreen();
    void closeSavesPlacement();
    void closeAfterPreferencesDeletedSavesNothing();
    void closeWithUnwritablePlacementWarnsAndCloses();
    void bugReportsCarryTheVersionListWhileTheWindowExists();
    void updateCheckAtStartupFlag_data();
    void updateCheckAtStartupFlag();
};

void TestMainWindowLifecycle::placementRestore_data() {
    QTest::addColumn<QList<int>>("stored"); // height, width, left, top, transparency
    QTest::addColumn<QList<int>>("shown");  // height, width, left, top, transparency
    // The test's screen is 1400 x 1000; menu bar, toolbar and drawer take about 190 pixels of height
    // besides the content.
    QTest::newRow("nothing stored") << QList<int>{0, 0, 0, 0, 0} << QList<int>{625, 1024, 45, 120, 100};
    QTest::newRow("left 44 top 119") << QList<int>{650, 1100, 44, 119, 50}
                                     << QList<int>{650, 1100, 45, 120, 50};
    QTest::newRow("left 45 top 120") << QList<int>{650, 1100, 45, 120, 11}
                                     << QList<int>{650, 1100, 45, 120, 11};
    QTest::newRow("negative positions, wider than the screen")
        << QList<int>{700, 1600, -300, -10, 80} << QList<int>{700, 1400, 0, 0, 80};
    QTest::newRow("too small") << QList<int>{400, 500, 200, 150, 10} << QList<int>{625, 1024, 200, 150, 100};
    QTest::newRow("negative sizes") << QList<int>{-5, -5, 200, 150, -3}
                                    << QList<int>{625, 1024, 200, 150, 100};
}

void TestMainWindowLifecycle::placementRestore() {
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, shown);
    testsupport::Sandbox box;
    storePlacement(stored[0], stored[1], stored[2], stored[3], stored[4]);
    wMain* w = wMain::instance();
    const QList<int> got{w->centralWidget()->height(), w->centralWidget()->width(), w->x(), w->y(),
                         ui(w).slideTransparency()->value()};
    QCOMPARE(got, shown);
    QCOMPARE(qRound(w->windowOpacity() * 100), shown[4]);
    if (stored[4] <= 10)
        QCOMPARE(mScreenSettings::GETpWinTransp(), 100);
    w->close();
    QTRY_VERIFY(!wMain::existing());
}

namespace {
// Notes the main window's placement when it first shows.
struct FirstShow : QObject {
    bool seen = false;
    QSize content;
    QPoint position;
    int opacity = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<wMain*>(watched);
        if (w && event->type() == QEvent::Show && !seen) {
            seen = true;
            content = w->centralWidget()->size();
            position = w->pos();
            opacity = qRound(w->windowOpacity() * 100);
        }
        return false;
    }
};
} // namespace

void TestMainWindowLifecycle::placedBeforeShown() {
    testsupport::Sandbox box;
    storePlacement(640, 1000, 60, 150, 50); // narrower than the design: widened to it
    FirstShow first;
    qApp->installEventFilter(&first);
    wMain* w = wMain::instance();
    qApp->removeEventFilter(&first);
    QVERIFY(first.seen);
    QCOMPARE(first.content, QSize(1024, 640));
    QCOMPARE(first.position, QPoint(60, 150));
    QCOMPARE(first.opacity, 50);
    w->close();
    QTRY_VERIFY(!wMain::existing());
}

void TestMainWindowLifecycle::restoredOnTheScreen_data() {
    QTest::addColumn<QList<int>>("stored"); // height, width, left, top
    QTest::addColumn<QPoint>("position");   // where the window goes; (-1, -1): anywhere on the screen
    constexpr int kLargest = std::numeric_limits<int>::max();
    constexpr int kSmallest = std::numeric_limits<int>::min();
    QTest::newRow("30000 by 20000") << QList<int>{20000, 30000, 100, 150} << QPoint(0, 0);
    QTest::newRow("too high for the screen") << QList<int>{5000, 1100, 60, 150} << QPoint(60, 0);
    QTest::newRow("below the screen's bottom") << QList<int>{625, 1024, 60, 900} << QPoint(60, -1);
    QTest::newRow("the largest int everywhere") << QList<int>(4, kLargest) << QPoint(0, 0);
    QTest::newRow("the smallest int everywhere") << QList<int>(4, kSmallest) << QPoint(45, 120);
    QTest::newRow("largest positions") << QList<int>{625, 1024, kLargest, kLargest} << QPoint(45, 120);
    QTest::newRow("smallest positions") << QList<int>{625, 1024, kSmallest, kSmallest} << QPoint(45, 120);
}

// Whatever was stored, the whole window lies on the screen, no smaller than its design, and what
// closing stores is what was shown, so the next start shows the same.
void TestMainWindowLifecycle::restoredOnTheScreen() {
    QFETCH(QList<int>, stored);
    QFETCH(QPoint, position);
    testsupport::Sandbox box;
    storePlacement(stored[0], stored[1], stored[2], stored[3], 100);
    wMain* w = wMain::instance();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(w->frameGeometry()), qPrintable(QString("%1,%2 %3x%4")
                                                                 .arg(w->frameGeometry().x())
                                                                 .arg(w->frameGeometry().y())
                                                                 .arg(w->frameGeometry().width())
                                                                 .arg(w->frameGeometry().height())));
    if (position.x() >= 0)
        QCOMPARE(w->x(), position.x());
    if (position.y() >= 0)
        QCOMPARE(w->y(), position.y());
    const QSize content = w->centralWidget()->size();
    QVERIFY(content.width() >= wMain::kDesignWidth && content.height() >= wMain::kDesignHeight);
    const QPoint shownAt = w->pos();
    w->close();
    QTRY_VERIFY(!wMain::existing());
    mScreenSettings::sResetAll();
    mScreenSettings::sLoadPrefs();
    QCOMPARE((QList<int>{mScreenSettings::GETpWinHeight(), mScreenSettings::GETpWinWidth(),
                         mScreenSettings::GETpWinLeft(), mScreenSettings::GETpWinTop()}),
             (QList<int>{content.height(), content.width(), shownAt.x(), shownAt.y()}));
}

void TestMainWindowLifecycle::closeSavesPlacement() {
    testsupport::Sandbox box;
    storePlacement(640, 1100, 60, 150, 90);
    QFile::remove(box.dataFile("Vemo_ScreenSettings.r10"));
    wMain* w = wMain::instance();
    QCOMPARE(w->windowTitle(), QString("Vemo"));
    w->close();
    QCOMPARE(box.readDataFile("Vemo_ScreenSettings.r10"),
             QByteArray("<pWinHeight>640</pWinHeight>\n<pWinWidth>1100</pWinWidth>\n<pWinLeft>60</pWinLeft>\n"
                        "<pWinTop>150</pWinTop>\n<pWinTransp>90</pWinTransp>\n"));
    QTRY_VERIFY(!wMain::existing());
}

void TestMainWindowLifecycle::closeAfterPreferencesDeletedSavesNothing() {
    testsupport::Sandbox box;
    wMain* w = wMain::instance();
    App()->SETpPrefsDelete(true);
    w->close();
    App()->SETpPrefsDelete(false);
    QVERIFY(!QFile::exists(box.dataFile("Vemo_ScreenSettings.r10")));
    QTRY_VERIFY(!wMain::existing());
}

// Run as root, the write is made to fail by a folder where the placement file must go.
void TestMainWindowLifecycle::closeWithUnwritablePlacementWarnsAndCloses() {
    testsupport::Sandbox box;
    wMain* w = wMain::instance();
    QFile::remove(box.dataFile("Vemo_ScreenSettings.r10"));
    QVERIFY(QDir().mkpath(box.dataFile("Vemo_ScreenSettings.r10")));
    box.dialogs.clear(); // what opening without a local store said
    QVERIFY(w->close());
    QCOMPARE(box.dialogs.messages().size(), 1);
    const QStringList lines = box.dialogs.messages().first().split('\n');
    QCOMPARE(lines[0], QString("Warning:  The Window Position Could Not Be Saved ..."));
    QVERIFY2(lines.value(1).startsWith("The file " + box.dataFile("Vemo_ScreenSettings.r10") +
                                       " could not be written: "),
             qPrintable(lines.value(1)));
    QCOMPARE(box.dialogs.entries.first().heading, QString("WARNING:"));
    // The rest of the close went on: the drawer is gone with the window.
    QTRY_VERIFY(!wMain::existing());
    QVERIFY(!wSQLHistory::existing());
}

namespace {
QString reportBody(const testsupport::Sandbox& box) {
    const QUrl link(box.dialogs.entries.last().text, QUrl::StrictMode);
    return QUrlQuery(link).queryItemValue("body", QUrl::FullyDecoded);
}
} // namespace

void TestMainWindowLifecycle::bugReportsCarryTheVersionListWhileTheWindowExists() {
    testsupport::Sandbox box;
    wMain* w = wMain::instance();
    ui(w).lstVersion()->AddRow("Oracle Database 11g");
    ui(w).lstVersion()->AddRow("PL/SQL Release 11.2");
    mCodebaseStd::sEmailBugReport("failed");
    QCOMPARE(reportBody(box), QString("failed\n\nOracle Database 11g\nPL/SQL Release 11.2\n"));
    delete w;
    mCodebaseStd::sEmailBugReport("failed");
    QCOMPARE(reportBody(box), QString("failed\n\n"));
}

void TestMainWindowLifecycle::updateCheckAtStartupFlag_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("checks");
    QTest::newRow("TRUE") << "TRUE" << 1;
    QTest::newRow("true") << "true" << 1;
    QTest::newRow("True") << "True" << 1;
    QTest::newRow("FALSE") << "FALSE" << 0;
    QTest::newRow("garbage") << "sometimes" << 0;
}

void TestMainWindowLifecycle::updateCheckAtStartupFlag() {
    QFETCH(QString, flag);
    QFETCH(int, checks);
    testsupport::Sandbox box;
    LoopbackHttpServer server;
    const QByteArray before = qgetenv("VEMO_UPDATE_BASE");
    qputenv("VEMO_UPDATE_BASE", server.base().toLatin1());
    mGeneralSettings::sSavePrefs({flag, "FALSE", "", ""});
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    wMain* w = wMain::instance();
    QVERIFY(testsupport::fire(ui(w).timCheckUpdates()));
    qputenv("VEMO_UPDATE_BASE", before);
    // The check goes on once its page has come.
    QVERIFY(QTest::qWaitFor([] { return !cAutoUpdate::fChecking(); }, 60000));
    QCOMPARE(server.requested.size(), checks);
    QVERIFY(box.dialogs.entries.isEmpty()); // the start-up check is the silent one
    delete w;
}

// The screen on which the main window was seen to reach past the bottom.
VEMO_TEST_MAIN_ON_SCREENS(TestMainWindowLifecycle, QRect(0, 0, 1400, 1000))
#include "tst_mainwindowlifecycle.moc"
