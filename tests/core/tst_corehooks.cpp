// The routes by which the shared routines reach the windows that register with them: the SQL
// history feed and its listener, and the update check.
#include "TestSupport.h"

#include "core/mCodebaseStd.h"

#include <QWidget>

class TestCoreHooks : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup();
    void historyWaitsUntilAListenerTakesIt();
    void listenerReceivesEachTextAsRecorded();
    void historyStopsReachingAListenerThatLeft();
    void resetDropsWaitingHistory();
    void updateCheckReachesTheRegisteredChecker_data();
    void updateCheckReachesTheRegisteredChecker();
    void updateCheckWithoutACheckerDoesNothing();
};

// QtTest runs cleanup after every test function. Detaching the listener and the checker stops the
// next test from calling lambdas that capture the locals of one that has already returned.
void TestCoreHooks::cleanup() {
    mCodebaseStd::sStopListeningToSQLHistory();
    mCodebaseStd::SETpUpdateCheck(nullptr);
}

void TestCoreHooks::historyWaitsUntilAListenerTakesIt() {
    testsupport::Sandbox box;
    // No listener is registered yet, so each text waits in order, the empty one and the repeat
    // included.
    mCodebaseStd::sUpdateSQLHistory("select 1");
    mCodebaseStd::sUpdateSQLHistory("");
    mCodebaseStd::sUpdateSQLHistory("select 1");
    QStringList heard;
    // The first listener gets the waiting texts as the return value, in the order recorded, and
    // not through its callback.
    const QStringList waiting =
        mCodebaseStd::sListenToSQLHistory([&heard](const QString& text) { heard << text; });
    QCOMPARE(waiting, QStringList({"select 1", "", "select 1"}));
    QVERIFY(heard.isEmpty());
    // What was handed over is not handed over again.
    QCOMPARE(mCodebaseStd::sListenToSQLHistory([](const QString&) {}), QStringList());
}

void TestCoreHooks::listenerReceivesEachTextAsRecorded() {
    testsupport::Sandbox box;
    QStringList heard;
    // Once a listener is set, each text reaches it at once and unchanged, an embedded newline
    // included.
    mCodebaseStd::sListenToSQLHistory([&heard](const QString& text) { heard << text; });
    mCodebaseStd::sUpdateSQLHistory("first");
    mCodebaseStd::sUpdateSQLHistory("second\nline");
    QCOMPARE(heard, QStringList({"first", "second\nline"}));
}

void TestCoreHooks::historyStopsReachingAListenerThatLeft() {
    testsupport::Sandbox box;
    QStringList heard;
    mCodebaseStd::sListenToSQLHistory([&heard](const QString& text) { heard << text; });
    mCodebaseStd::sUpdateSQLHistory("heard");
    // After the listener stops, texts wait again, and the next listener to register receives them
    // as its return value.
    mCodebaseStd::sStopListeningToSQLHistory();
    mCodebaseStd::sUpdateSQLHistory("waits");
    QCOMPARE(heard, QStringList{"heard"});
    QCOMPARE(mCodebaseStd::sListenToSQLHistory([](const QString&) {}), QStringList{"waits"});
}

void TestCoreHooks::resetDropsWaitingHistory() {
    testsupport::Sandbox box;
    mCodebaseStd::sUpdateSQLHistory("from an earlier run of the test");
    // sResetAll drops texts still waiting, so one run's history cannot reach a listener in the
    // next.
    mCodebaseStd::sResetAll();
    QCOMPARE(mCodebaseStd::sListenToSQLHistory([](const QString&) {}), QStringList());
}

void TestCoreHooks::updateCheckReachesTheRegisteredChecker_data() {
    QTest::addColumn<bool>("verbose");
    QTest::newRow("silent") << false;
    QTest::newRow("verbose") << true;
}

// Runs once with each value of the verbose flag. The registered checker has to be called exactly
// once, with the owner window, the fixed key "Vemo_osx" and the flag unchanged.
void TestCoreHooks::updateCheckReachesTheRegisteredChecker() {
    QFETCH(bool, verbose);
    testsupport::Sandbox box;
    struct Call {
        QWidget* owner;
        QString key;
        bool verbose;
    };
    QList<Call> calls;
    mCodebaseStd::SETpUpdateCheck([&calls](QWidget* owner, const QString& key, bool v) {
        calls.append({owner, key, v});
    });
    QWidget window;
    mCodebaseStd::sCheckForUpdates(verbose, &window);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].owner, &window);
    QCOMPARE(calls[0].key, QString("Vemo_osx"));
    QCOMPARE(calls[0].verbose, verbose);
}

void TestCoreHooks::updateCheckWithoutACheckerDoesNothing() {
    testsupport::Sandbox box;
    // With no checker registered, even a verbose check with no owner window shows nothing.
    mCodebaseStd::sCheckForUpdates(true, nullptr);
    QVERIFY(box.dialogs.entries.isEmpty());
}

VEMO_TEST_MAIN(TestCoreHooks)
#include "tst_corehooks.moc"
