// The secondary windows are windows to assistive technology, as the main window is: a screen
// reader announces them by their role, which a plain widget would not have.
#include "TestSupport.h"

#include "core/mCodeBaseRdb_Cache.h"
#include "windows/wAbout.h"
#include "windows/wAutoUpdate.h"
#include "windows/wGeneralSettings.h"
#include "windows/wScripts.h"
#include "windows/wServers.h"
#include "windows/wViewWinSettings.h"

#include <QAccessible>
#include <QPointer>

#include <functional>

// Registers the opener type, so each data row can carry a function that makes its window. The
// function is called only inside roles, after the sandbox and the cache database exist.
Q_DECLARE_METATYPE(std::function<QWidget*()>)

class TestAccessibleWindows : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void roles_data();
    void roles();
};

void TestAccessibleWindows::roles_data() {
    QTest::addColumn<std::function<QWidget*()>>("open");
    QTest::addColumn<QAccessible::Role>("role");
    // Adds one row with its name, its opener and the role the window must report.
    auto row = [](const char* name, std::function<QWidget*()> open, QAccessible::Role role) {
        QTest::newRow(name) << open << role;
    };
    row(
        "servers", [] { return wServers::instance(); }, QAccessible::Window);
    row(
        "scripts", [] { return wScripts::instance(); }, QAccessible::Window);
    row(
        "preferences", [] { return wGeneralSettings::instance(); }, QAccessible::Window);
    row(
        "window settings", [] { return wViewWinSettings::instance(); }, QAccessible::Window);
    row(
        "update download", [] { return wAutoUpdate::instance(); }, QAccessible::Window);
    // The About window is the only one here expected to report the Dialog role; each of the others
    // reports Window.
    row(
        "about", [] { return wAbout::instance(); }, QAccessible::Dialog);
}

void TestAccessibleWindows::roles() {
    QFETCH(std::function<QWidget*()>, open);
    QFETCH(QAccessible::Role, role);
    testsupport::Sandbox box;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    // A QPointer becomes null once the window is deleted, which the last step waits for.
    QPointer<QWidget> window = open();
    QVERIFY(window->isWindow());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    // The accessible name must equal the window title, since that name is what a screen reader
    // announces.
    QCOMPARE(accessible->text(QAccessible::Name), window->windowTitle());
    window->close();
    QTRY_VERIFY(!window);
}

VEMO_TEST_MAIN(TestAccessibleWindows)
#include "tst_accessiblewindows.moc"
