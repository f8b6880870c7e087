// The About window: its name, sub-title and version line, its design under the platform code "M"
// and its stored placement, without its Close button, under other codes.
#include "PlacementRows.h"
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mProgramInfo.h"
#include "windows/wAbout.h"

#include <QLabel>
#include <QPushButton>

// Registers the placement row type with Qt's meta-type system, so that
// placementUnderOtherCodes_data can hold it in a data column and QFETCH can read it back.
Q_DECLARE_METATYPE(placementrows::Row)

class TestAboutWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup();
    void texts_data();
    void texts();
    void designUnderTheMacCode();
    void placementUnderOtherCodes_data();
    void placementUnderOtherCodes();
    void closeButtonEndsTheWindow();
};

// Deletes any window a failed test left open, so the next test's wAbout::instance() builds a fresh
// one. When no window exists, deleting the null result does nothing.
void TestAboutWindow::cleanup() {
    delete wAbout::existing();
}

// Each row pairs a platform code with the version line expected under it: the program version, the
// code and a fixed suffix, joined by " - ". With an empty code both separators remain, so the
// code's place reads as two blanks between dashes.
void TestAboutWindow::texts_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("versionLine");
    const QString version = mProgramInfo::GETpProgramVersion();
    QTest::newRow("M") << "M" << version + " - M - 201009_0940";
    QTest::newRow("L") << "L" << version + " - L - 201009_0940";
    QTest::newRow("empty code keeps both separators") << "" << version + " -  - 201009_0940";
}

void TestAboutWindow::texts() {
    QFETCH(QString, platform);
    QFETCH(QString, versionLine);
    testsupport::Sandbox box;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    mCodeBaseGlv::SETpPlatform(platform);
    wAbout* about = wAbout::instance();
    QCOMPARE(about->windowTitle(), QString("About ..."));
    QCOMPARE(about->sttProgramName->text(), QString("Vemo"));
    QCOMPARE(about->sttProgramSubName->text(), QString("Database Query and Maintenance Tool"));
    QCOMPARE(about->sttVersion->text(), versionLine);
    // Counting the separators checks the line's shape apart from the version text itself. There
    // must be exactly two, even when the code is empty.
    QCOMPARE(about->sttVersion->text().count(" - "), 2);
    QVERIFY(about->sttProgramName->font().bold());
    QVERIFY(about->sttProgramSubName->font().bold());
    QVERIFY(!about->sttVersion->font().bold());
    QVERIFY(about->sttVersion->font().pointSizeF() < about->sttProgramName->font().pointSizeF());
    for (QLabel* label : {about->sttProgramName, about->sttProgramSubName, about->sttVersion})
        QCOMPARE(label->alignment(), Qt::AlignCenter);
    // A second request hands back the same window, not a new one.
    QCOMPARE(wAbout::instance(), about);
}

void TestAboutWindow::designUnderTheMacCode() {
    testsupport::Sandbox box;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    // The stored row differs from the design in every field: height 500, width 600, left 250, top
    // 200, transparency 50. Any use of it would show in the size, the opacity or the row left
    // after closing.
    placementrows::store("wAbout", {500, 600, 250, 200, 50});
    wAbout* about = wAbout::instance();
    about->show();
    QCOMPARE(about->size(), QSize(300, 176));
    QCOMPARE(about->minimumSize(), QSize(300, 176));
    QCOMPARE(about->windowOpacity(), 1.0);
    QCOMPARE(about->sttProgramName->geometry(), QRect(20, 14, 260, 20));
    QCOMPARE(about->sttProgramSubName->geometry(), QRect(20, 40, 260, 20));
    QCOMPARE(about->sttVersion->geometry(), QRect(20, 104, 260, 20));
    QCOMPARE(about->btnClose->geometry(), QRect(110, 136, 80, 20));
    QVERIFY(about->btnClose->isVisible());
    QCOMPARE(about->btnClose->text(), QString("Close"));
    QVERIFY(!about->btnClose->isDefault());
    QCOMPARE(about->btnClose->focusPolicy(), Qt::NoFocus);
    QVERIFY(!(about->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(about->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(about->windowFlags() & Qt::WindowCloseButtonHint);

    // The window is moved before it closes. The unchanged row and the count of one then show that
    // this close writes no placement.
    about->move(40, 40);
    about->close();
    QTRY_VERIFY(!wAbout::existing());
    QCOMPARE(placementrows::stored("wAbout"), (placementrows::Row{500, 600, 250, 200, 50}));
    QCOMPARE(placementrows::rowCount(), 1);
    QVERIFY(box.dialogs.entries.isEmpty());
}

// Row fields are height, width, left, top and transparency. For example, {500, 420, 250, 200, 50}
// shows at 250,200 with width 420, height 296 whatever was stored, and opacity 50/100 = 0.5. A
// width and height of 100 come out as 300 and 296. A left of -40 becomes 0.
void TestAboutWindow::placementUnderOtherCodes_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<placementrows::Row>("row");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<double>("opacity");
    QTest::newRow("L: the stored row")
        << "L" << placementrows::Row{500, 420, 250, 200, 50} << QRect(250, 200, 420, 296) << 0.5;
    QTest::newRow("W: small and near the corner")
        << "W" << placementrows::Row{100, 100, 5, 30, 10} << QRect(20, 60, 300, 296) << 1.0;
    QTest::newRow("L: off the left edge, brought onto the screen")
        << "L" << placementrows::Row{176, 300, -40, 300, 11} << QRect(0, 300, 300, 296) << 0.11;
    // Made taller without its button, the window is kept on the screen all the same.
    QTest::newRow("L: at the screen's bottom")
        << "L" << placementrows::Row{176, 300, 100, 800 - 176, 100} << QRect(100, 800 - 296, 300, 296) << 1.0;
}

void TestAboutWindow::placementUnderOtherCodes() {
    QFETCH(QString, platform);
    QFETCH(placementrows::Row, row);
    QFETCH(QRect, geometry);
    QFETCH(double, opacity);
    testsupport::Sandbox box;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    mCodeBaseGlv::SETpPlatform(platform);
    placementrows::store("wAbout", row);
    wAbout* about = wAbout::instance();
    about->show();
    QCOMPARE(QRect(about->pos(), about->size()), geometry);
    // Window opacity goes to the display in 256 steps.
    QVERIFY2(qAbs(about->windowOpacity() - opacity) < 0.005,
             qPrintable(QString::number(about->windowOpacity())));
    // Under these codes the Close button is hidden.
    QVERIFY(!about->btnClose->isVisible());
    QCOMPARE(about->sttVersion->text(),
             mProgramInfo::GETpProgramVersion() + " - " + platform + " - 201009_0940");

    about->close();
    QTRY_VERIFY(!wAbout::existing());
    // Closing rewrites the row from the window's final geometry, with height 296 and transparency
    // 100 whatever was stored. For example, {500, 420, 250, 200, 50} comes back as {296, 420, 250,
    // 200, 100}.
    QCOMPARE(placementrows::stored("wAbout"),
             (placementrows::Row{296, geometry.width(), geometry.x(), geometry.y(), 100}));
}

void TestAboutWindow::closeButtonEndsTheWindow() {
    testsupport::Sandbox box;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    wAbout* about = wAbout::instance();
    about->show();
    // Changing the label first lets the last check tell a newly made window from the old one.
    about->sttVersion->setText("changed");
    QTest::mouseClick(about->btnClose, Qt::LeftButton);
    QTRY_VERIFY(!wAbout::existing());
    // No row exists after closing through the button, so this path stores no placement.
    QCOMPARE(placementrows::rowCount(), 0);
    // The next request makes a new window with its texts set anew.
    QCOMPARE(wAbout::instance()->sttVersion->text(), wAbout::fVersionLine());
}

VEMO_TEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
