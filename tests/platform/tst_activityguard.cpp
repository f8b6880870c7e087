// The busy guard of Execute, Connect and Export: one activity at a time, also when a second one is
// started from the event loop while the first yields.
#include "TestMain.h"

#include "platform/ActivityGuard.h"

#include <QTimer>

using platform::ActivityGuard;

class TestActivityGuard : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void firstGuardRunsAndSecondIsRefused();
    void refusedGuardLeavesTheFirstInCharge();
    void activityStartedWhileTheFirstYieldsIsRefused();
    void nextActivityRunsOnceTheFirstHasEnded();
};

void TestActivityGuard::firstGuardRunsAndSecondIsRefused() {
    QVERIFY(!ActivityGuard::busy());
    ActivityGuard first;
    QVERIFY(first.acquired());
    QVERIFY(ActivityGuard::busy());
    ActivityGuard second;
    QVERIFY(!second.acquired());
}

void TestActivityGuard::refusedGuardLeavesTheFirstInCharge() {
    ActivityGuard first;
    { ActivityGuard second; }
    // The refused guard's end does not end the activity that holds the guard.
    QVERIFY(ActivityGuard::busy());
    ActivityGuard third;
    QVERIFY(!third.acquired());
}

void TestActivityGuard::activityStartedWhileTheFirstYieldsIsRefused() {
    QList<bool> started;
    auto activity = [&started] {
        ActivityGuard guard;
        started << guard.acquired();
        if (!guard.acquired())
            return;
        // A button pressed while the activity keeps the window responsive.
        QTimer::singleShot(0, [&started] {
            ActivityGuard again;
            started << again.acquired();
        });
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    activity();
    QCOMPARE(started, (QList<bool>{true, false}));
    QVERIFY(!ActivityGuard::busy());
}

void TestActivityGuard::nextActivityRunsOnceTheFirstHasEnded() {
    { ActivityGuard first; }
    QVERIFY(!ActivityGuard::busy());
    ActivityGuard next;
    QVERIFY(next.acquired());
}

VEMO_QT_TEST_MAIN(TestActivityGuard)
#include "tst_activityguard.moc"
