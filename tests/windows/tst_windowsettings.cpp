// The Window Settings window: its list of stored placements against a temporary store, Delete,
// and its slider, which sets and stores this window's own transparency.
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "platform/ListBox.h"
#include "windows/wViewWinSettings.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

namespace {
// Each test builds its own Fixture, so every test starts on a fresh Sandbox and a newly created
// cache database; the QPointer lets the destructor tell whether the window still exists.
struct Fixture {
    testsupport::Sandbox box;
    QPointer<wViewWinSettings> w;

    // The cache database is created before any test stores placements or opens the window, so the
    // writes and the window's fill have a database to work on.
    Fixture() { mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist(); }
    // The QPointer is null once the window has been destroyed, and deleting a null pointer does
    // nothing, so this is harmless after closeWindow.
    ~Fixture() { delete w; }
    wViewWinSettings* open() {
        w = wViewWinSettings::instance();
        return w;
    }
    void closeWindow() {
        w->close();
        // QTRY_VERIFY polls until the QPointer goes null, so callers read the store only after the
        // closed window object has been destroyed.
        QTRY_VERIFY(!w);
    }
    // Joins each row's cells with "|", for example "wHelp|314|461|100|140|100", the same format
    // storedRow gives, so the list and the store compare directly.
    QStringList listRows() const {
        QStringList rows;
        for (int r = 0; r < w->lstWindows->ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < w->lstWindows->ColumnCount(); ++c)
                cells << w->lstWindows->Cell(r, c);
            rows << cells.join("|");
        }
        return rows;
    }
    // Every row whose first cell equals key is selected in turn, so the last match wins; with no
    // match the selection is left as it was.
    void select(const QString& key) {
        for (int row = 0; row < w->lstWindows->ListCount(); ++row)
            if (w->lstWindows->Cell(row, 0) == key)
                w->lstWindows->setListIndex(row);
    }
};

// Returns columns 1 to 6 of the first stored row whose column 1 equals key, joined by "|", or an
// empty string when no row matches or the fetch gives no result set.
QString storedRow(const QString& key) {
    auto rows = mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllWindowSettings();
    for (; rows && !rows->eof(); rows->moveNext())
        if (rows->idxText(1) == key) {
            QStringList fields;
            for (int i = 1; i <= 6; ++i)
                fields << rows->idxText(i);
            return fields.join("|");
        }
    return QString();
}
} // namespace

class TestWindowSettings : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void emptyStoreGivesEmptyListWithHeadings();
    void listsEveryStoredPlacement();
    void deleteRemovesSelectedPlacement();
    void blankKeyDeletesRowsWithoutKey();
    void sliderSetsAndStoresOwnTransparency_data();
    void sliderSetsAndStoresOwnTransparency();
    void ownRowWrittenAtClose();
    void unreachableStoreWarnsAndOpens();
};

void TestWindowSettings::emptyStoreGivesEmptyListWithHeadings() {
    Fixture f;
    wViewWinSettings* w = f.open();
    QCOMPARE(w->windowTitle(), QString("Window Settings"));
    QCOMPARE(w->size(), QSize(568, 272));
    QCOMPARE(w->pos(), QPoint(100, 140));
    QCOMPARE(w->lstWindows->ListCount(), 0);
    QCOMPARE(w->lstWindows->Heading(-1), wViewWinSettings::kHeadings);
    QCOMPARE(w->lstWindows->ColumnCount(), 6);
    QVERIFY(!w->btnDelete->isEnabled());
    QCOMPARE(w->slideTransparency->value(), 100);
    QVERIFY(f.box.dialogs.entries.isEmpty());
}

void TestWindowSettings::listsEveryStoredPlacement() {
    Fixture f;
    // The five values are height, width, x, y and transparency: ownRowWrittenAtClose resizes to
    // 700x300 at (90,160) and finds 300|700|90|160|100 stored.
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition("wHelp", {314, 461, 100, 140, 100});
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition("wServers", {323, 800, -40, 60, 55});
    // A placement stored with an empty key, which the fill must not show.
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition("", {1, 2, 3, 4, 5});
    wViewWinSettings* w = f.open();
    QCOMPARE(f.listRows(), QStringList({"wHelp|314|461|100|140|100", "wServers|323|800|-40|60|55"}));
    // A row without a key never shows; the fill deleted it.
    QCOMPARE(storedRow(""), QString());
    // Filling the list leaves no row selected.
    QCOMPARE(w->lstWindows->ListIndex(), -1);
}

void TestWindowSettings::deleteRemovesSelectedPlacement() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition("wHelp", {314, 461, 100, 140, 100});
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition("wAbout", {176, 300, 100, 140, 100});
    wViewWinSettings* w = f.open();
    f.select("wHelp");
    QVERIFY(w->btnDelete->isEnabled());
    // Deleting the selected row removes it from both the list and the store.
    w->btnDelete->click();
    QCOMPARE(f.listRows(), QStringList{"wAbout|176|300|100|140|100"});
    QCOMPARE(storedRow("wHelp"), QString());
    // No row is selected now, yet the button stays enabled and does nothing.
    QCOMPARE(w->lstWindows->ListIndex(), -1);
    QVERIFY(w->btnDelete->isEnabled());
    w->btnDelete->click();
    QCOMPARE(f.listRows().size(), 1);
    QVERIFY(f.box.dialogs.entries.isEmpty());
}

void TestWindowSettings::blankKeyDeletesRowsWithoutKey() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition("Blank", {1, 1, 1, 1, 1});
    wViewWinSettings* w = f.open();
    f.select("Blank");
    w->btnDelete->click();
    // "Blank" names the rows without a key, so the row called so stays.
    QCOMPARE(f.listRows(), QStringList{"Blank|1|1|1|1|1"});
}

void TestWindowSettings::sliderSetsAndStoresOwnTransparency_data() {
    // -1 means no placement is stored for the window before it opens.
    QTest::addColumn<int>("stored"); // -1: no row
    QTest::addColumn<int>("opensWith");
    QTest::addColumn<int>("movedTo"); // -1: not moved
    QTest::addColumn<int>("storedAtClose");
    // Stored values of 5 and 10 open at 100 and are saved back as 100, while 11 is kept, so values
    // up to 10 count as fully opaque.
    QTest::newRow("no row: opaque") << -1 << 100 << -1 << 100;
    QTest::newRow("5 opens opaque and stores 100") << 5 << 100 << -1 << 100;
    QTest::newRow("10 opens opaque") << 10 << 100 << -1 << 100;
    QTest::newRow("11 restored") << 11 << 11 << -1 << 11;
    QTest::newRow("moved to 10") << 100 << 100 << 10 << 10;
    QTest::newRow("moved to 55") << 80 << 80 << 55 << 55;
}

void TestWindowSettings::sliderSetsAndStoresOwnTransparency() {
    QFETCH(int, stored);
    QFETCH(int, opensWith);
    QFETCH(int, movedTo);
    QFETCH(int, storedAtClose);
    // Both platform codes are run, each with a fresh Fixture, so the second pass does not see rows
    // from the first.
    for (const char* platform : {"M", "L"}) {
        Fixture f;
        mCodeBaseGlv::SETpPlatform(platform);
        // The window's own key; it reads its transparency from this row when it opens.
        if (stored >= 0)
            mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition("wIViewWinSettings",
                                                                 {272, 568, 100, 140, stored});
        wViewWinSettings* w = f.open();
        QCOMPARE(w->slideTransparency->value(), opensWith);
        // Opacity is the slider value divided by 100; qRound turns, for example, 0.55 back into 55
        // despite floating-point error.
        QCOMPARE(qRound(w->windowOpacity() * 100), opensWith);
        if (movedTo >= 0) {
            w->slideTransparency->setValue(movedTo);
            QCOMPARE(qRound(w->windowOpacity() * 100), movedTo);
        }
        f.closeWindow();
        // Field 5 of "key|height|width|x|y|transparency" is the transparency saved at close.
        QCOMPARE(storedRow("wIViewWinSettings").section('|', 5, 5).toInt(), storedAtClose);
    }
}

void TestWindowSettings::ownRowWrittenAtClose() {
    Fixture f;
    wViewWinSettings* w = f.open();
    // With an empty store, the window's own row does not exist yet when the list is filled.
    QCOMPARE(f.listRows(), QStringList());
    w->resize(700, 300);
    w->move(90, 160);
    f.closeWindow();
    QCOMPARE(storedRow("wIViewWinSettings"), QString("wIViewWinSettings|300|700|90|160|100"));
    // A new window object opens with the geometry written at close and now lists its own row.
    w = f.open();
    QCOMPARE(QRect(w->pos(), w->size()), QRect(90, 160, 700, 300));
    QCOMPARE(f.listRows(), QStringList{"wIViewWinSettings|300|700|90|160|100"});
}

void TestWindowSettings::unreachableStoreWarnsAndOpens() {
    Fixture f;
    QFile::remove(f.box.dataFile("Vemo_LocalCache.r10"));
    // A directory under the cache file's name makes the store unreachable, yet the window must
    // still open with an empty list.
    QDir().mkpath(f.box.dataFile("Vemo_LocalCache.r10"));
    wViewWinSettings* w = f.open();
    QVERIFY(w->isVisible());
    QCOMPARE(w->lstWindows->ListCount(), 0);
    QVERIFY(!f.box.dialogs.messages().isEmpty());
    // The warning is the last message shown, and only its leading text is checked.
    QVERIFY(f.box.dialogs.messages().last().startsWith("Warning:  Could Not Connect to Local Cache (7) ..."));
}

VEMO_TEST_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
