// The main window's placement: restored from the screen-settings values with their bounds, and
// saved when it closes unless the preference files were deleted. While it exists, its version list
// is what bug reports carry.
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

namespace {
void storePlacement(int height, int width, int left, int top, int transparency) {
    mScreenSettings::sSavePrefs("wMain", height, width, left, top, transparency);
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
    // The offscreen screen is 1024 pixels wide: wider stored sizes are cut to it.
    QTest::newRow("nothing stored") << QList<int>{0, 0, 0, 0, 0} << QList<int>{625, 1024, 45, 120, 100};
    QTest::newRow("left 44 top 119") << QList<int>{700, 1100, 44, 119, 50}
                                     << QList<int>{700, 1024, 45, 120, 50};
    QTest::newRow("left 45 top 120") << QList<int>{700, 1100, 45, 120, 11}
                                     << QList<int>{700, 1024, 45, 120, 11};
    QTest::newRow("negative positions")
        << QList<int>{700, 1600, -300, -10, 80} << QList<int>{700, 1024, -300, -10, 80};
    QTest::newRow("too small") << QList<int>{400, 500, 200, 200, 10} << QList<int>{625, 1024, 200, 200, 100};
    QTest::newRow("negative sizes") << QList<int>{-5, -5, 200, 200, -3}
                                    << QList<int>{625, 1024, 200, 200, 100};
}

void TestMainWindowLifecycle::placementRestore() {
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, shown);
    testsupport::Sandbox box;
    storePlacement(stored[0], stored[1], stored[2], stored[3], stored[4]);
    wMain* w = wMain::instance();
    const QList<int> got{w->content()->height(), w->content()->width(), w->x(), w->y(),
                         w->slideTransparency->value()};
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
            content = w->content()->size();
            position = w->pos();
            opacity = qRound(w->windowOpacity() * 100);
        }
        return false;
    }
};
} // namespace

void TestMainWindowLifecycle::placedBeforeShown() {
    testsupport::Sandbox box;
    storePlacement(700, 1000, 60, 150, 50); // narrower than the design: widened to it
    FirstShow first;
    qApp->installEventFilter(&first);
    wMain* w = wMain::instance();
    qApp->removeEventFilter(&first);
    QVERIFY(first.seen);
    QCOMPARE(first.content, QSize(1024, 700));
    QCOMPARE(first.position, QPoint(60, 150));
    QCOMPARE(first.opacity, 50);
    w->close();
    QTRY_VERIFY(!wMain::existing());
}

void TestMainWindowLifecycle::closeSavesPlacement() {
    testsupport::Sandbox box;
    storePlacement(700, 1100, 60, 150, 90);
    QFile::remove(box.dataFile("Vemo_ScreenSettings.r10"));
    wMain* w = wMain::instance();
    QCOMPARE(w->windowTitle(), QString("Vemo"));
    w->close();
    QCOMPARE(box.readDataFile("Vemo_ScreenSettings.r10"),
             QByteArray("<pWinHeight>700</pWinHeight>\n<pWinWidth>1024</pWinWidth>\n<pWinLeft>60</pWinLeft>\n"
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
    w->lstVersion->AddRow("Oracle Database 11g");
    w->lstVersion->AddRow("PL/SQL Release 11.2");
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
    mGeneralSettings::sSavePrefs(flag, "FALSE", "", "");
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    wMain* w = wMain::instance();
    w->timCheckUpdates_Action();
    qputenv("VEMO_UPDATE_BASE", before);
    QCOMPARE(server.requested.size(), checks);
    QVERIFY(box.dialogs.entries.isEmpty()); // the start-up check is the silent one
    delete w;
}

VEMO_TEST_MAIN(TestMainWindowLifecycle)
#include "tst_mainwindowlifecycle.moc"
