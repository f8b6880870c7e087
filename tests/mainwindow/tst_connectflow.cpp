// The connect flow both engines share, with an open and fills of the test's own, shown on a fake of
// the window's view (the status line, the busy bar, the lamp): no main window is made.
#include "TestSupport.h"

#include "FakeSessionView.h"
#include "mainwindow/ConnectFlow.h"

namespace {

// A fill that does its part at once and goes on to the next.
ConnectFlow::Step fill(std::function<void()> part) {
    return [part](const SessionTask::Guard&, const ConnectFlow::Next& next) {
        part();
        next();
    };
}

// An open that succeeds.
void opens(const SessionTask::Guard&, const ConnectFlow::Opened& opened) {
    opened(SessionWork::Result{});
}

} // namespace

class TestConnectFlow : public QObject {
    Q_OBJECT

    testsupport::Sandbox mBox;
    std::unique_ptr<FakeSessionView> mView;
    QString mHost;

  private Q_SLOTS:
    void init() {
        mView = std::make_unique<FakeSessionView>();
        mHost = "host";
        mBox.dialogs.clear();
    }
    void cleanup() { mView.reset(); }

    // The information after a failed open carries the reason as a line of its own, when there is one.
    void failureReason_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no reason: the open warned itself") << 0 << ""
                                                           << "Could Not Connect to the Database ...";
        QTest::newRow("server's reason") << 1017 << "ORA-01017: invalid username/password; logon denied\n"
                                         << "Could Not Connect to the Database ...\nORA-01017: invalid "
                                            "username/password; logon denied";
        QTest::newRow("engine's reason") << 14 << "unable to open database file"
                                         << "Could Not Connect to the Database ...\nError 14: unable to open "
                                            "database file";
    }
    void failureReason() {
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        bool filled = false;
        ConnectFlow::sRun({mHost},
                          [&](const SessionTask::Guard&, const ConnectFlow::Opened& opened) {
                              opened(SessionWork::Result{SessionWork::End::Failed, code, message, 0});
                          },
                          {fill([&] { filled = true; })});
        QCOMPARE(mBox.dialogs.messages(), QStringList{shown});
        QVERIFY(!filled);
        QVERIFY(!mView->connected);
        QVERIFY(!mView->busy);
        QCOMPARE(mView->statuses,
                 (QStringList{"Connecting to Database ...", "You are Not Connected to the Database ..."}));
    }

    // A fill that finds the session lost turns the lamp red: the fills after it do not run, and the
    // flow does not claim the lists were retrieved.
    void sessionLostWhileFilling() {
        QStringList ran;
        ConnectFlow::sRun({mHost}, opens,
                          {fill([&] { ran << "version"; }), fill([&] {
                               ran << "tables";
                               ConnectFlow::sShowSessionLost();
                           }),
                           fill([&] { ran << "views"; })});
        QCOMPARE(ran, (QStringList{"version", "tables"}));
        QVERIFY(!mView->connected);
        QCOMPARE(mView->statuses.last(), QString("You are Not Connected to the Database ..."));
        QVERIFY(!mView->busy);
        QCOMPARE(mBox.dialogs.messages(), QStringList());
    }

    void allFilled() {
        int fills = 0;
        ConnectFlow::sRun({mHost}, opens, {fill([&] { ++fills; }), fill([&] { ++fills; })});
        QCOMPARE(fills, 2);
        QVERIFY(mView->connected);
        QVERIFY(!mView->busy);
        QCOMPARE(mView->statuses, (QStringList{"Connecting to Database ...", "Successfully Connected ...",
                                               "Database Schemas Retrieved Successfully ..."}));
    }

    // Without a field of the logon, nothing starts and the user is told.
    void logonMissing() {
        mHost.clear();
        bool opened = false;
        ConnectFlow::sRun({mHost},
                          [&](const SessionTask::Guard&, const ConnectFlow::Opened&) { opened = true; }, {});
        QVERIFY(!opened);
        QCOMPARE(mBox.dialogs.messages(),
                 QStringList{
                     "Insufficient Information to Logon ...\nPlease Check Your Stored Server Settings ..."});
        QCOMPARE(mView->statuses, QStringList());
    }
};

VEMO_TEST_MAIN(TestConnectFlow)
#include "tst_connectflow.moc"
