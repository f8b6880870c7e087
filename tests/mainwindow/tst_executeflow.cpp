// What the execute flows of both engines share, shown on a fake of the window's view: the statement
// picked from the editor, the ends of a query and a script's parts in the grid. No main window is made.
#include "TestSupport.h"

#include "FakeSessionView.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/ExecuteFlow.h"
#include "sessions/BlockSink.h"
#include "sessions/SqliteSession.h"

#include <QScopeGuard>

namespace {

const QString kOnlyFirstRanWarning =
    "Warning:  Only the First Statement Ran ...\nA Query Runs One Statement: "
    "Nothing After the First Statement Ran ...";

} // namespace

class TestExecuteFlow : public QObject {
    Q_OBJECT

    testsupport::Sandbox mBox;
    std::unique_ptr<FakeSessionView> mView;

  private Q_SLOTS:
    void init() {
        mView = std::make_unique<FakeSessionView>();
        mBox.dialogs.clear();
    }
    void cleanup() { mView.reset(); }

    // The statement is the editor's selection when there is one, else its whole text; the grid of
    // the last result is emptied to one column without heading, the busy bar shows, and the status
    // of the last connect or query no longer stands.
    void begin_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("statement");
        QTest::newRow("selection") << 17 << 15 << "select 2 from u";
        QTest::newRow("no selection") << 17 << 0 << "select 1 from t; select 2 from u";
    }
    void begin() {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, statement);
        mView->editor = QueryText{"select 1 from t; select 2 from u", start, length};
        mView->grid.setColumnCount(2);
        mView->grid.setHeading(-1, "A\tB");
        mView->grid.AddRow(QStringList{"1", "2"});
        mView->showStatus("Database Schemas Retrieved Successfully ...");
        QCOMPARE(ExecuteFlow::sBegin(), statement);
        QVERIFY(mView->busy);
        QCOMPARE(mView->statusShown(), QString());
        QCOMPARE(mView->grid.ListCount(), 0);
        QCOMPARE(mView->grid.ColumnCount(), 1);
        QCOMPARE(mView->grid.Heading(0), QString());
    }

    // A query's end hides the busy bar and says how it ended; a text of more statements than the one
    // that ran adds a note to that and warns.
    void endWithOnlyFirstRan() {
        mView->busy = true;
        ExecuteFlow::sEnd("Query Complete ...");
        QVERIFY(!mView->busy);
        ExecuteFlow::sReportOnlyFirstRan();
        QCOMPARE(mView->statuses, (QStringList{"Query Complete ...",
                                               "Query Complete ...  (Only the First Statement Ran ...)"}));
        QCOMPARE(mBox.dialogs.messages(), QStringList{kOnlyFirstRanWarning});
    }

    // A query stopped at the bound says so, with the rows shown and the bound as a user reads a size;
    // no dialog comes.
    void endFull_data() {
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the cap") << qint64(2) * 1024 * 1024 * 1024 << "2 GB";
        QTest::newRow("a quarter of 7.5 GB") << qint64(7.5 * 1024 * 1024 * 1024) / 4 << "1.88 GB";
        QTest::newRow("just under a gigabyte") << qint64(1024) * 1024 * 1024 - 100 * 1024 << "1024 MB";
        QTest::newRow("megabytes") << qint64(300) * 1024 * 1024 << "300 MB";
        QTest::newRow("kilobytes") << qint64(1536) << "1.5 KB";
        QTest::newRow("bytes") << qint64(100) << "100 Bytes";
    }
    void endFull() {
        QFETCH(qint64, bound);
        QFETCH(QString, shown);
        const qint64 machineBound = BlockSink::pBound;
        BlockSink::pBound = bound;
        const auto restore = qScopeGuard([machineBound] { BlockSink::pBound = machineBound; });
        mView->busy = true;
        ExecuteFlow::sEndFull(81920);
        QVERIFY(!mView->busy);
        QCOMPARE(mView->statuses,
                 QStringList{"Query Stopped ...  Rows Shown:  81920: the Result Is Larger Than " + shown +
                             " ..."});
        QVERIFY(mBox.dialogs.entries.isEmpty());
    }

    // Once the window has gone, a flow's end shows nothing; the warning is still given.
    void viewGone() {
        SessionView::SETpView(nullptr);
        mView->editor = QueryText{"select 1 from t", 0, 0};
        QCOMPARE(ExecuteFlow::sBegin(), QString());
        ExecuteFlow::sEnd("Query Complete ...");
        ExecuteFlow::sReportOnlyFirstRan();
        QCOMPARE(mView->statuses, QStringList());
        QCOMPARE(mBox.dialogs.messages(), QStringList{kOnlyFirstRanWarning});
    }

    // Each part of a script is listed with its outcome; a failed part is told on the status line and
    // brings the query tab back, and the end counts the parts that ran well.
    void scriptParts() {
        SessionTask::Guard guard = SessionTask::fBegin();
        QVERIFY(guard);
        mView->busy = true;
        QStringList recorded;
        mCodebaseStd::sListenToSQLHistory([&recorded](const QString& sql) { recorded << sql; });
        ExecuteFlow::sRunScript(
            SqliteSession::current(), guard, "create table t (a);\n  insert into nowhere values (1);",
            ExecuteFlow::Commands{{},
                                  [](const QString& sql) {
                                      return sql.startsWith("create")
                                                 ? SessionWork::Result{}
                                                 : SessionWork::Result{SessionWork::End::Failed, 1, "no", 0};
                                  },
                                  [](const SessionWork::Result& result) { return result.ok() ? 0 : -1; }});
        guard.reset(); // the script holds it until its end
        QVERIFY(testsupport::waitForWork());
        mCodebaseStd::sStopListeningToSQLHistory();
        QCOMPARE(recorded, (QStringList{"create table t (a)", "insert into nowhere values (1)"}));
        QCOMPARE(mView->grid.ListCount(), 2);
        QCOMPARE(mView->grid.Heading(0), QString("Command"));
        QCOMPARE(mView->grid.Cell(0, 0), QString("create table t (a)"));
        QVERIFY(mView->grid.Cell(0, 1).startsWith("Command Executed Successfully ...  Execution Time:  "));
        QCOMPARE(mView->grid.Cell(1, 1), QString("Command Execution NOT Successful ..."));
        QCOMPARE(mView->tab, QueryTab::Query);
        QCOMPARE(mView->statuses, (QStringList{"An Error Occured ... Command Not Executed ...",
                                               "1 / 2 Commands Executed Successfully ..."}));
        QVERIFY(!mView->busy);
    }
};

VEMO_TEST_MAIN(TestExecuteFlow)
#include "tst_executeflow.moc"
