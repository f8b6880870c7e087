// The connect flow both engines share, with an open and fills of the test's own: the failure's
// reason line, and a session lost while the lists fill.
#include "TestSupport.h"

#include "core/Vemo.h"
#include "mainwindow/ConnectFlow.h"
#include "mainwindow/wMain.h"
#include "platform/Shapes.h"
#include "windows/wSQLHistory.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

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

  private Q_SLOTS:
    void init() {
        wMain::instance()->edtIPAddress->setText("host");
        mBox.dialogs.clear();
    }
    void cleanupTestCase() {
        delete wMain::existing();
        delete wSQLHistory::existing();
    }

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
        ConnectFlow::sRun({wMain::instance()->edtIPAddress},
                          [&](const SessionTask::Guard&, const ConnectFlow::Opened& opened) {
                              opened(SessionWork::Result{SessionWork::End::Failed, code, message, 0});
                          },
                          {fill([&] { filled = true; })});
        QCOMPARE(mBox.dialogs.messages(), QStringList{shown});
        QVERIFY(!filled);
        QVERIFY(wMain::instance()->lampIsRed());
    }

    // A fill that finds the session lost turns the lamp red: the fills after it do not run, and the
    // flow does not claim the lists were retrieved.
    void sessionLostWhileFilling() {
        wMain* w = wMain::instance();
        QStringList ran;
        ConnectFlow::sRun({w->edtIPAddress}, opens,
                          {fill([&] { ran << "version"; }), fill([&] {
                               ran << "tables";
                               ConnectFlow::sShowSessionLost();
                           }),
                           fill([&] { ran << "views"; })});
        QCOMPARE(ran, (QStringList{"version", "tables"}));
        QVERIFY(w->lampIsRed());
        QCOMPARE(w->dbStat1->FillColor(), QColor(0xFF0000));
        QCOMPARE(w->sttInfo->text(), QString("You are Not Connected to the Database ..."));
        QVERIFY(w->proBar1->isHidden());
        QCOMPARE(mBox.dialogs.messages(), QStringList());
    }

    void allFilled() {
        wMain* w = wMain::instance();
        int fills = 0;
        ConnectFlow::sRun({w->edtIPAddress}, opens, {fill([&] { ++fills; }), fill([&] { ++fills; })});
        QCOMPARE(fills, 2);
        QVERIFY(!w->lampIsRed());
        QCOMPARE(w->sttInfo->text(), QString("Database Schemas Retrieved Successfully ..."));
    }
};

VEMO_TEST_MAIN(TestConnectFlow)
#include "tst_connectflow.moc"
