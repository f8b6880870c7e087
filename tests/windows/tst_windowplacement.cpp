// Where the secondary windows open: the bounds applied to a stored placement, windows kept on the
// screens and fitted to them, and which windows restore and store their placement under which
// platform code.
#include "TestSupport.h"
#include "WorkWait.h"

#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mWindowPlacement.h"
#include "platform/ScreenFit.h"
#include "windows/wGeneralSettings.h"
#include "windows/wScripts.h"
#include "windows/wServers.h"
#include "windows/wViewWinSettings.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

#include <limits>

using mWindowPlacement::Form;

namespace {
// The main screen is 1920 by 1080 at the origin; the right screen starts at x 1920, and the left
// one ends at 0 because it starts at -1280.
const QRect kScreen(0, 0, 1920, 1080);
const QRect kRightScreen(1920, 0, 1280, 1024);
const QRect kLeftScreen(-1280, 0, 1280, 1024);

// The stored row of a key as height, width, left, top, transparency; empty when there is none.
QList<int> storedRow(const QString& key) {
    QList<int> values;
    auto rows = mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllWindowSettings();
    for (; rows && !rows->eof(); rows->moveNext())
        if (rows->idxText(1) == key)
            for (int field = 2; field <= 6; ++field)
                values << rows->idxField(field).toInt();
    return values;
}

// Any key not named here opens the General Settings window.
QWidget* openWindow(const QString& key) {
    if (key == "wIViewWinSettings")
        return wViewWinSettings::instance();
    if (key == "wServers")
        return wServers::instance();
    if (key == "wScripts")
        return wScripts::instance();
    return wGeneralSettings::instance();
}
} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void bounds_data();
    void bounds();
    void reachable_data();
    void reachable();
    void windowsByPlatformCode_data();
    void windowsByPlatformCode();
    void windowWithoutRowOpensAtItsDesignPlace();
    void closeButtonsOffTheMacCode_data();
    void closeButtonsOffTheMacCode();
};

// The values handed over are ordered height, width, left, top, whereas QRect expects left, top,
// width, height; so {400, 700, 300, 200} gives QRect(300, 200, 700, 400).
void TestWindowPlacement::bounds_data() {
    QTest::addColumn<QList<int>>("handOver"); // height, width, left, top, transparency
    QTest::addColumn<int>("form");            // 0 short, 1 full
    QTest::addColumn<QSize>("design");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("transparency");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QMargins>("margins"); // the window system's frame around the window
    const QSize settings(568, 272);
    const QSize scripts(800, 468);
    const QSize scriptsMin(605, 468);
    // By default a row has the single main screen and no frame margins.
    auto row = [](const char* name, QList<int> values, int form, QSize design, QSize minimum, QRect frame,
                  int transparency, QList<QRect> screens = {kScreen}, QMargins margins = {}) {
        QTest::newRow(name) << values << form << design << minimum << frame << transparency << screens
                            << margins;
    };
    constexpr int kLargest = std::numeric_limits<int>::max();
    constexpr int kSmallest = std::numeric_limits<int>::min();
    const QMargins titleBar(4, 30, 4, 4);
    // A zero size falls back to the design size, here 568 by 272, while the left and top are kept
    // as given.
    row("first opening: no size, fetch's left and top", {0, 0, 100, 140, 100}, 1, settings, settings,
        {100, 140, 568, 272}, 100);
    row("stored size and place", {400, 700, 300, 200, 80}, 1, settings, settings, {300, 200, 700, 400}, 80);
    // Left has a minimum of 20 and top a minimum of 60. A negative left, however, is pulled onto
    // the screen at 0, not to 20.
    row("left 5 gives 20, top 30 gives 60", {272, 568, 5, 30, 100}, 1, settings, settings, {20, 60, 568, 272},
        100);
    row("top 59 gives 60", {272, 568, 100, 59, 100}, 1, settings, settings, {100, 60, 568, 272}, 100);
    row("top 60 stays", {272, 568, 100, 60, 100}, 1, settings, settings, {100, 60, 568, 272}, 100);
    row("left 19 gives 20, left 20 stays", {272, 568, 19, 60, 100}, 1, settings, settings, {20, 60, 568, 272},
        100);
    row("negative left brought onto the screen", {272, 568, -40, 100, 100}, 1, settings, settings,
        {0, 100, 568, 272}, 100);
    // Left 1500 plus width 568 ends past 1920, so the window moves to 1920 - 568 = 1352.
    row("across the right edge moved onto the screen", {272, 568, 1500, 100, 100}, 1, settings, settings,
        {1920 - 568, 100, 568, 272}, 100);
    // A transparency of 10 or below becomes 100, and 11 is kept as it is.
    row("transparency 10 is opaque", {272, 568, 100, 140, 10}, 1, settings, settings, {100, 140, 568, 272},
        100);
    row("transparency 0 is opaque", {272, 568, 100, 140, 0}, 1, settings, settings, {100, 140, 568, 272},
        100);
    row("transparency -5 is opaque", {272, 568, 100, 140, -5}, 1, settings, settings, {100, 140, 568, 272},
        100);
    row("transparency 11 kept", {272, 568, 100, 140, 11}, 1, settings, settings, {100, 140, 568, 272}, 11);
    // If either side is below the minimum, the whole size goes back to the design size of 800 by
    // 468 and not to the minimum.
    row("size under the minimum gives the design size", {300, 400, 100, 140, 100}, 1, scripts, scriptsMin,
        {100, 140, 800, 468}, 100);
    row("width alone under the minimum", {500, 600, 100, 140, 100}, 1, scripts, scriptsMin,
        {100, 140, 800, 468}, 100);
    row("size between minimum and design kept", {468, 605, 100, 140, 100}, 1, scripts, scriptsMin,
        {100, 140, 605, 468}, 100);
    // Larger than the screen: as large as the screen, wholly on it.
    row("30000 by 20000", {20000, 30000, 300, 200, 100}, 1, settings, settings, {0, 0, 1920, 1080}, 100);
    // With margins of 4, 30, 4 and 4, the frame takes 8 of the width and 34 of the height, so the
    // window gets 1912 by 1046.
    row("30000 by 20000 with a frame", {20000, 30000, 300, 200, 100}, 1, settings, settings,
        {0, 0, 1920 - 8, 1080 - 34}, 100, {kScreen}, titleBar);
    row("the largest int everywhere", {kLargest, kLargest, kLargest, kLargest, kLargest}, 1, settings,
        settings, {0, 0, 1920, 1080}, kLargest);
    // The smallest int gives the design size centred: (1920 - 568) / 2 = 676 and (1080 - 272) / 2
    // = 404. Transparency falls to 100, while the largest int is kept.
    row("the smallest int everywhere", {kSmallest, kSmallest, kSmallest, kSmallest, kSmallest}, 1, settings,
        settings, {(1920 - 568) / 2, (1080 - 272) / 2, 568, 272}, 100);
    row("largest positions, stored size", {400, 700, kLargest, kLargest, 100}, 1, settings, settings,
        {(1920 - 700) / 2, (1080 - 400) / 2, 700, 400}, 100);
    // The frame is 600 + 30 + 4 = 634 high, so its top goes to 1080 - 634 = 446, where its bottom
    // meets the screen's bottom.
    row("frame below the screen's bottom moved up", {600, 800, 100, 600, 100}, 1, settings, settings,
        {100, 1080 - 634, 800, 600}, 100, {kScreen}, titleBar);
    // A window placed on the right screen is fitted to that screen, 1280 by 1024 at x 1920, not to
    // the first one.
    row("too large for the second screen", {1200, 1500, 2000, 100, 100}, 1, settings, settings,
        {1920, 0, 1280, 1024}, 100, {kScreen, kRightScreen});
    // A screen smaller than the minimum does not shrink the window below 568 by 272; it goes to
    // the screen's corner.
    row("screen under the minimum", {272, 568, 100, 140, 100}, 1, settings, settings, {0, 0, 568, 272}, 100,
        {QRect(0, 0, 500, 200)});
    // The short form ignores the stored size and keeps the design size.
    row("short form keeps the design size", {3000, 5000, 100, 140, 100}, 0, scripts, scriptsMin,
        {100, 140, 800, 468}, 100);
    // Off every screen: centred on the first screen, size as it would have been.
    row("far right and down", {272, 568, 5000, 5000, 90}, 1, settings, settings,
        {(1920 - 568) / 2, (1080 - 272) / 2, 568, 272}, 90);
    // At left 1900 only 20 pixels lie on the screen, too few to reach, so the window is centred.
    // At 1500 the 420 pixels on screen only get moved.
    row("only a sliver on the right", {272, 568, 1900, 100, 100}, 1, settings, settings,
        {(1920 - 568) / 2, (1080 - 272) / 2, 568, 272}, 100);
    // Top -400 and top 1075 both leave the title bar off the screen, so both windows are centred.
    row("title bar above the screen", {272, 568, 100, -400, 100}, 1, settings, settings,
        {(1920 - 568) / 2, (1080 - 272) / 2, 568, 272}, 100);
    row("title bar below the screen", {272, 568, 100, 1075, 100}, 1, settings, settings,
        {(1920 - 568) / 2, (1080 - 272) / 2, 568, 272}, 100);
    row("far left", {272, 568, -3000, 100, 100}, 1, settings, settings,
        {(1920 - 568) / 2, (1080 - 272) / 2, 568, 272}, 100);
    row("off-screen short form", {0, 0, 9000, 140, 100}, 0, scripts, scriptsMin,
        {(1920 - 800) / 2, (1080 - 468) / 2, 800, 468}, 100);
    // A zero size off the screen gives the design size of 800 by 468, centred.
    row("zero size and off screen", {0, 0, -9000, -9000, 100}, 1, scripts, scriptsMin,
        {(1920 - 800) / 2, (1080 - 468) / 2, 800, 468}, 100);
}

void TestWindowPlacement::bounds() {
    QFETCH(QList<int>, handOver);
    QFETCH(int, form);
    QFETCH(QSize, design);
    QFETCH(QSize, minimum);
    QFETCH(QRect, frame);
    QFETCH(int, transparency);
    QFETCH(QList<QRect>, screens);
    QFETCH(QMargins, margins);
    const StoredPlacement values{handOver[0], handOver[1], handOver[2], handOver[3], handOver[4]};
    const auto placement = mWindowPlacement::fPlacement(values, form ? Form::Full : Form::Short, design,
                                                        minimum, screens, margins);
    QCOMPARE(placement.frame, frame);
    QCOMPARE(placement.transparency, transparency);
}

// A frame is reachable when at least 100 pixels of its width lie on a screen, or when it lies
// wholly on one. Left 3101 ends 99 pixels short of the right screen's edge at 3200, and left 3100
// leaves exactly 100.
void TestWindowPlacement::reachable_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("reachable");
    QTest::newRow("on the main screen") << QRect(100, 100, 500, 300) << true;
    QTest::newRow("on the right screen") << QRect(2500, 100, 500, 300) << true;
    QTest::newRow("on the left screen, negative left") << QRect(-900, 100, 500, 300) << true;
    QTest::newRow("across two screens") << QRect(1800, 100, 500, 300) << true;
    // Top 1030 lies below the right screen's bottom at 1024, and x 2500 lies past the main screen,
    // so no part of the frame is on any screen.
    QTest::newRow("below the right screen's bottom") << QRect(2500, 1030, 500, 300) << false;
    QTest::newRow("right of every screen") << QRect(3300, 100, 500, 300) << false;
    QTest::newRow("99 pixels on screen") << QRect(3101, 100, 500, 300) << false;
    QTest::newRow("100 pixels on screen") << QRect(3100, 100, 500, 300) << true;
    // At 50 pixels wide this frame has under 100 on the screen, yet it counts because all of it is
    // there. A zero width never does.
    QTest::newRow("narrow window wholly on screen") << QRect(10, 10, 50, 50) << true;
    QTest::newRow("zero width") << QRect(100, 100, 0, 300) << false;
}

void TestWindowPlacement::reachable() {
    QFETCH(QRect, frame);
    QFETCH(bool, reachable);
    QCOMPARE(platform::fReachable(frame, {kScreen, kRightScreen, kLeftScreen}), reachable);
}

// Stored rows times platform codes, through the windows themselves on the test's screen.
void TestWindowPlacement::windowsByPlatformCode_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QList<int>>("stored"); // height, width, left, top, transparency; empty: none
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QRect>("frame"); // when restored
    QTest::addColumn<int>("opacity");
    QTest::addColumn<QSize>("design");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto centred = [&](QSize size) { return QRect(platform::fCentredIn(size, screen), size); };
    struct Window {
        const char* key;
        QSize size;
        // always marks the windows that restore their placement under every code; only
        // wIViewWinSettings does. The others restore only when the code is not "M".
        bool always;
    };
    const Window windows[] = {{"wIViewWinSettings", {568, 272}, true},
                              {"wServers", {800, 323}, false},
                              {"wScripts", {800, 468}, false},
                              {"wGeneralSettings", {522, 347}, false}};
    for (const Window& w : windows) {
        for (const char* code : {"M", "L"}) {
            const bool restores = w.always || QString(code) != "M";
            auto name = [&](const char* what) { return QByteArray(w.key) + " " + code + ": " + what; };
            QTest::newRow(name("no row")) << w.key << code << QList<int>{} << restores
                                          << QRect(QPoint(100, 140), w.size) << 100 << w.size;
            // Height + 10 is kept; left 5 and top 30 become 20 and 60, and transparency 50 becomes
            // an opacity of 50.
            QTest::newRow(name("stored row"))
                << w.key << code << QList<int>{w.size.height() + 10, w.size.width(), 5, 30, 50} << restores
                << QRect(QPoint(20, 60), w.size + QSize(0, 10)) << 50 << w.size;
            // A zero size gives the design size at the stored place 40, 70.
            QTest::newRow(name("zero size")) << w.key << code << QList<int>{0, 0, 40, 70, 100} << restores
                                             << QRect(QPoint(40, 70), w.size) << 100 << w.size;
            QTest::newRow(name("off every screen"))
                << w.key << code << QList<int>{w.size.height(), w.size.width(), 20000, 20000, 100} << restores
                << centred(w.size) << 100 << w.size;
            // A size larger than the screen, and the largest int, both fill the primary screen's
            // available geometry.
            QTest::newRow(name("30000 by 20000")) << w.key << code << QList<int>{20000, 30000, 300, 200, 100}
                                                  << restores << screen << 100 << w.size;
            QTest::newRow(name("the largest int everywhere"))
                << w.key << code << QList<int>(5, std::numeric_limits<int>::max()) << restores << screen
                << 100 << w.size;
        }
    }
}

void TestWindowPlacement::windowsByPlatformCode() {
    QFETCH(QString, key);
    QFETCH(QString, platform);
    QFETCH(QList<int>, stored);
    QFETCH(bool, restored);
    QFETCH(QRect, frame);
    QFETCH(int, opacity);
    QFETCH(QSize, design);
    testsupport::Sandbox box;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    mCodeBaseGlv::SETpPlatform(platform);
    // A window whose row stays empty opens with nothing stored for its key.
    if (!stored.isEmpty())
        mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition(
            key, {stored[0], stored[1], stored[2], stored[3], stored[4]});
    // The QPointer lets the test wait for the window's destruction after close().
    QPointer<QWidget> window = openWindow(key);
    QVERIFY(window->isVisible());
    if (restored) {
        QCOMPARE(QRect(window->pos(), window->size()), frame);
        // The opacity is compared as a whole percentage, rounded from windowOpacity() times 100.
        QCOMPARE(qRound(window->windowOpacity() * 100), opacity);
    } else {
        QCOMPARE(window->size(), design);
        QCOMPARE(window->windowOpacity(), 1.0);
    }
    // The row is read before the move, so a window that does not store its placement must leave it
    // unchanged.
    const QList<int> before = storedRow(key);
    const QSize shown = window->size();
    // Moving the window to 120, 150 before closing shows whether the close stores its place.
    window->move(120, 150);
    window->close();
    QTRY_VERIFY(!window);
    // The Scripts window's list is read on the store's own thread.
    QVERIFY(testsupport::waitForScriptsWork());
    // What is stored is what was shown.
    if (restored)
        QCOMPARE(storedRow(key).mid(0, 4), (QList<int>{shown.height(), shown.width(), 120, 150}));
    else
        QCOMPARE(storedRow(key), before);
    // If a dialog came up, its messages are printed along with the failure.
    QVERIFY2(box.dialogs.entries.isEmpty(), qPrintable(box.dialogs.messages().join("|")));
}

// A window without a row opens at its design place, whatever an earlier fetch handed over for
// another window.
void TestWindowPlacement::windowWithoutRowOpensAtItsDesignPlace() {
    testsupport::Sandbox box;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    mCodeBaseGlv::SETpPlatform("L");
    // The stored row is 900 by 700 at 300, 200 with transparency 40, which is the placement the
    // Servers window opens with.
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition("wServers", {700, 900, 300, 200, 40});
    QPointer<QWidget> servers = wServers::instance();
    QCOMPARE(QRect(servers->pos(), servers->size()), QRect(300, 200, 900, 700));
    QCOMPARE(qRound(servers->windowOpacity() * 100), 40);
    servers->close();
    QTRY_VERIFY(!servers);
    // Once the Servers row is deleted, Scripts has no row of its own. It must open at 100, 140
    // with its design size and full opacity, not with anything left over from the Servers fetch.
    mCodeBaseSQL_Cache::SQL_s_Cache_DeleteWindowRecord("wServers");
    QPointer<QWidget> scripts = wScripts::instance();
    QCOMPARE(QRect(scripts->pos(), scripts->size()), QRect(100, 140, 800, 468));
    QCOMPARE(scripts->windowOpacity(), 1.0);
    scripts->close();
    QTRY_VERIFY(!scripts);
}

void TestWindowPlacement::closeButtonsOffTheMacCode_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("height");
    // Under "M" the close buttons show and are 20 high. Under "L" they are hidden and 30 high, and
    // Save and Cancel follow the same height.
    QTest::newRow("M") << "M" << true << 20;
    QTest::newRow("L") << "L" << false << 30;
}

void TestWindowPlacement::closeButtonsOffTheMacCode() {
    QFETCH(QString, platform);
    QFETCH(bool, shown);
    QFETCH(int, height);
    testsupport::Sandbox box;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    mCodeBaseGlv::SETpPlatform(platform);
    QPointer<wServers> servers = wServers::instance();
    QPointer<wScripts> scripts = wScripts::instance();
    QPointer<wGeneralSettings> prefs = wGeneralSettings::instance();
    for (QPushButton* close : {servers->btnClose, scripts->btnClose}) {
        // isVisibleTo checks the button against its own window, so the result does not depend on
        // whether that window is shown.
        QCOMPARE(close->isVisibleTo(close->window()), shown);
        QCOMPARE(close->height(), height);
    }
    QCOMPARE(prefs->btnSave->height(), height);
    QCOMPARE(prefs->btnCancel->height(), height);
    // The delete-preferences button stays 20 high under both codes.
    QCOMPARE(prefs->btnDelPrefs->height(), 20);
    for (QWidget* w : std::initializer_list<QWidget*>{servers, scripts, prefs})
        w->close();
    // The wait lasts until all three windows are destroyed, so none of them is carried into the
    // next test.
    QTRY_VERIFY(!servers && !scripts && !prefs);
}

VEMO_TEST_MAIN_ON_SCREENS(TestWindowPlacement, QRect(0, 0, 1920, 1080))
#include "tst_windowplacement.moc"
