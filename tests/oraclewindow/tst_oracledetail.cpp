// Object details: the double clicks of the object browser, the detail and DDL queries, the detail
// window and its failures, end to end against the stand-in server.
#include "MainControls.h"
#include "OracleSessionFixture.h"

#include "core/Vemo.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "mainwindow/wDetail.h"
#include "platform/JdbcConnection.h"
#include "platform/TabPanel.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrlQuery>

using namespace oracletest;

namespace {

// The start of every failure report in this file; a test appends the routine's name and compares
// both the dialog text and the mailed body against the result, for example kException +
// "sFetchTableDataAndMetaData".
const QString kException = "EXCEPTION: X9Q2T7Z\nMethod: mCodeBaseStd_Oracle.";

// Looks the list up by its object name among the main window's children; the callers use the
// result without a null check, so the name must be one the window has.
platform::ListBox* listNamed(const QString& name) {
    return wMain::instance()->findChild<platform::ListBox*>(name);
}

// Selects the row showing `text` and double-clicks the list.
bool doubleClick(const QString& list, const QString& text) {
    // Holds the list's shown rows; the found row's index is then set as the list's selection.
    platform::ListBox* box = listNamed(list);
    // Matches the whole row, or the row followed by "|" and further columns: "EMP" finds "EMP" and
    // also "EMP|OTHER" (the first such row wins), but never "EMP_V"; escaping keeps the quote, the
    // blank and the "|" of names such as "O'NEIL TAB" or "EMP|OTHER" literal.
    const int row =
        rows(box).indexOf(QRegularExpression("^" + QRegularExpression::escape(text) + "(\\|.*)?$"));
    // Nothing is clicked when the row is absent; callers wrap this in QVERIFY, so a missing row
    // fails the test instead of opening another object's details.
    if (row < 0)
        return false;
    // The first wait lets the work that the selection starts finish (a table's selection fills the
    // column and index lists) before the double click; the second lets the detail fetch finish, so
    // the caller reads the window's final state.
    box->setListIndex(row);
    testsupport::waitForWork();
    Q_EMIT box->DoubleClick();
    testsupport::waitForWork();
    return true;
}

// Without a detail window this yields the one row "no window", so a comparison fails with a
// readable value instead of dereferencing null.
QStringList detailRows() {
    return wDetail::existing() ? rows(wDetail::existing()->lstDetail) : QStringList{"no window"};
}

// Same as detailRows: "no window" stands in for the DDL text when no detail window exists.
QString metaData() {
    return wDetail::existing() ? wDetail::existing()->edtMetaData->toPlainText() : QString("no window");
}

} // namespace

// Each test starts connected with the "User" fetch choice, no detail window and an empty SQL
// history, so counts of dialogs, mails and statements belong to that test alone.
class TestOracleDetail : public QObject {
    Q_OBJECT

    Fixture mFixture;

    // The text of every message dialog the sandbox recorded since the last reset or clear.
    QStringList warnings() const { return mFixture.sandbox.dialogs.messages(); }
    // Only the dialog entries of kind "openUrl" count as mails; each gives the fully decoded value
    // of its URL's "body" query item, which the tests compare with the failure report's text.
    QStringList mails() const {
        QStringList links;
        for (const auto& entry : mFixture.sandbox.dialogs.entries)
            if (entry.kind == "openUrl")
                links << QUrlQuery(QUrl(entry.text)).queryItemValue("body", QUrl::FullyDecoded);
        return links;
    }

  private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(mFixture.start(error), qPrintable(error));
    }
    // The order matters: dialogs are reset, any window left by the previous test is deleted, the
    // "User" choice is set, and only then the connect runs, so the lists are filled for that
    // choice.
    void init() {
        mFixture.reset();
        // Tests compare wDetail::existing() against a window they saw open, so a window left from
        // an earlier test would spoil that comparison.
        if (wDetail* window = wDetail::existing())
            delete window;
        testsupport::radio(wMain::instance(), "rbFetch", 0)->setChecked(true);
        mFixture.setGoodLogon();
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        // Drops the connect's own queries from history(), leaving only those the test causes.
        startHistoryHere();
    }

    // Each kind of object, the user's own ("User") and, with "All", another schema's of the same
    // name: the detail window shows that one owner's dictionary row and DDL, never both.
    void details_data() {
        QTest::addColumn<int>("fetchChoice");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("name"); // the row as the list shows it
        QTest::addColumn<QStringList>("firstRows");
        QTest::addColumn<QString>("view"); // the dictionary view, whose columns are listed
        QTest::addColumn<QString>("ddl");
        QTest::addColumn<QStringList>("sql");
        // "User" rows: the list shows the bare name, and both queries name the owner as USER.
        QTest::newRow("table") << 0 << "lstTables"
                               << "EMP" << QStringList{"OWNER|APPUSER", "TABLE_NAME|EMP"} << "all_tables"
                               << "CREATE TABLE \"APPUSER\".\"EMP\""
                               << QStringList{
                                      "SELECT DBMS_METADATA.GET_DDL('TABLE','EMP',USER) FROM dual",
                                      "SELECT * FROM all_tables WHERE table_name = 'EMP' AND owner = USER"};
        // The quote in the name is doubled inside each SQL literal ('O''NEIL TAB'), while the DDL
        // and the dictionary row keep the name as it is.
        QTest::newRow("table named with a quote and a blank")
            << 0 << "lstTables"
            << "O'NEIL TAB" << QStringList{"OWNER|APPUSER", "TABLE_NAME|O'NEIL TAB"} << "all_tables"
            << "CREATE TABLE \"APPUSER\".\"O'NEIL TAB\""
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('TABLE','O''NEIL TAB',USER) FROM dual",
                           "SELECT * FROM all_tables WHERE table_name = 'O''NEIL TAB' AND owner = USER"};
        QTest::newRow("table with a non-ASCII name")
            << 0 << "lstTables"
            << "ZOË" << QStringList{"OWNER|APPUSER", "TABLE_NAME|ZOË"} << "all_tables"
            << "CREATE TABLE \"APPUSER\".\"ZOË\""
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('TABLE','ZOË',USER) FROM dual",
                           "SELECT * FROM all_tables WHERE table_name = 'ZOË' AND owner = USER"};
        QTest::newRow("view") << 0 << "lstViews"
                              << "EMP_V" << QStringList{"OWNER|APPUSER", "VIEW_NAME|EMP_V"} << "all_views"
                              << "CREATE OR REPLACE FORCE VIEW \"APPUSER\".\"EMP_V\""
                              << QStringList{
                                     "SELECT DBMS_METADATA.GET_DDL('VIEW','EMP_V',USER) FROM dual",
                                     "SELECT * FROM all_views WHERE view_name = 'EMP_V' AND owner = USER"};
        QTest::newRow("sequence")
            << 0 << "lstSequences"
            << "EMP_SEQ" << QStringList{"SEQUENCE_OWNER|APPUSER", "SEQUENCE_NAME|EMP_SEQ"} << "all_sequences"
            << "CREATE SEQUENCE \"APPUSER\".\"EMP_SEQ\""
            << QStringList{
                   "SELECT DBMS_METADATA.GET_DDL('SEQUENCE','EMP_SEQ',USER) FROM dual",
                   "SELECT * FROM all_sequences WHERE sequence_name = 'EMP_SEQ' AND sequence_owner = USER"};
        QTest::newRow("trigger")
            << 0 << "lstTriggers"
            << "EMP_TRG" << QStringList{"OWNER|APPUSER", "TRIGGER_NAME|EMP_TRG"} << "all_triggers"
            << "CREATE OR REPLACE TRIGGER \"APPUSER\".\"EMP_TRG\""
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('TRIGGER','EMP_TRG',USER) FROM dual",
                           "SELECT * FROM all_triggers WHERE trigger_name = 'EMP_TRG' AND owner = USER"};
        QTest::newRow("index")
            << 0 << "lstIndexes"
            << "EMP_NAME" << QStringList{"OWNER|APPUSER", "INDEX_NAME|EMP_NAME"} << "all_indexes"
            << "CREATE INDEX \"APPUSER\".\"EMP_NAME\""
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('INDEX','EMP_NAME',USER) FROM dual",
                           "SELECT * FROM all_indexes WHERE index_name = 'EMP_NAME' AND owner = USER"};
        // A column has no DDL of its own: one dictionary query runs, and the text tab holds a
        // fixed note instead of DDL.
        QTest::newRow("column") << 0 << "lstColumns"
                                << "NAME"
                                << QStringList{"OWNER|APPUSER", "TABLE_NAME|EMP", "COLUMN_NAME|NAME",
                                               "DATA_TYPE|VARCHAR2"}
                                << "all_tab_columns"
                                << "N/A - Column Created via Table DDL"
                                << QStringList{"SELECT * FROM all_tab_columns WHERE column_name = 'NAME' AND "
                                               "table_name = 'EMP' AND owner = USER"};
        // With "All" each list row carries its owner after "|", and both queries name that owner
        // as a quoted literal instead of USER, so only this owner's row and DDL are fetched.
        QTest::newRow("All: another schema's table")
            << 1 << "lstTables"
            << "EMP|OTHER" << QStringList{"OWNER|OTHER", "TABLE_NAME|EMP"} << "all_tables"
            << "CREATE TABLE \"OTHER\".\"EMP\""
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('TABLE','EMP','OTHER') FROM dual",
                           "SELECT * FROM all_tables WHERE table_name = 'EMP' AND "
                           "owner = 'OTHER'"};
        QTest::newRow("All: the user's own table")
            << 1 << "lstTables"
            << "EMP|APPUSER" << QStringList{"OWNER|APPUSER", "TABLE_NAME|EMP"} << "all_tables"
            << "CREATE TABLE \"APPUSER\".\"EMP\""
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('TABLE','EMP','APPUSER') FROM dual",
                           "SELECT * FROM all_tables WHERE table_name = 'EMP' AND "
                           "owner = 'APPUSER'"};
        QTest::newRow("All: another schema's view")
            << 1 << "lstViews"
            << "EMP_V|OTHER" << QStringList{"OWNER|OTHER", "VIEW_NAME|EMP_V"} << "all_views"
            << "CREATE OR REPLACE FORCE VIEW \"OTHER\".\"EMP_V\" (\"EMP_NO\")"
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('VIEW','EMP_V','OTHER') FROM dual",
                           "SELECT * FROM all_views WHERE view_name = 'EMP_V' AND owner = 'OTHER'"};
        QTest::newRow("All: another schema's sequence")
            << 1 << "lstSequences"
            << "EMP_SEQ|OTHER" << QStringList{"SEQUENCE_OWNER|OTHER", "SEQUENCE_NAME|EMP_SEQ"}
            << "all_sequences"
            << "CREATE SEQUENCE \"OTHER\".\"EMP_SEQ\""
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('SEQUENCE','EMP_SEQ','OTHER') FROM dual",
                           "SELECT * FROM all_sequences WHERE sequence_name = 'EMP_SEQ' AND sequence_owner = "
                           "'OTHER'"};
        QTest::newRow("All: another schema's trigger")
            << 1 << "lstTriggers"
            << "EMP_TRG|OTHER" << QStringList{"OWNER|OTHER", "TRIGGER_NAME|EMP_TRG"} << "all_triggers"
            << "CREATE OR REPLACE TRIGGER \"OTHER\".\"EMP_TRG\" BEFORE UPDATE ON \"OTHER\".\"EMP\""
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('TRIGGER','EMP_TRG','OTHER') FROM dual",
                           "SELECT * FROM all_triggers WHERE trigger_name = 'EMP_TRG' AND owner = 'OTHER'"};
        // The index list shows no owner; it holds OTHER's indexes because details first selects
        // "EMP|OTHER" in the table list.
        QTest::newRow("All: another schema's index")
            << 1 << "lstIndexes"
            << "EMP_NAME" << QStringList{"OWNER|OTHER", "INDEX_NAME|EMP_NAME"} << "all_indexes"
            << "CREATE INDEX \"OTHER\".\"EMP_NAME\" ON \"OTHER\".\"EMP\" (\"DEPT_ID\")"
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('INDEX','EMP_NAME','OTHER') FROM dual",
                           "SELECT * FROM all_indexes WHERE index_name = 'EMP_NAME' AND owner = 'OTHER'"};
        QTest::newRow("All: another schema's column")
            << 1 << "lstColumns"
            << "DEPT_ID" << QStringList{"OWNER|OTHER", "TABLE_NAME|EMP", "COLUMN_NAME|DEPT_ID"}
            << "all_tab_columns"
            << "N/A - Column Created via Table DDL"
            << QStringList{
                   "SELECT * FROM all_tab_columns WHERE column_name = 'DEPT_ID' AND table_name = 'EMP' AND "
                   "owner = 'OTHER'"};
    }
    // One row of details_data: picks the fetch choice, double-clicks the named row, and checks the
    // SQL sent, the dictionary rows shown and the head of the DDL.
    void details() {
        QFETCH(int, fetchChoice);
        QFETCH(QString, list);
        QFETCH(QString, name);
        QFETCH(QStringList, firstRows);
        QFETCH(QString, view);
        QFETCH(QString, ddl);
        QFETCH(QStringList, sql);
        // The "All" choice refills the lists with owner-qualified rows; the wait below lets that
        // refill end before any row is looked up.
        if (fetchChoice == 1)
            testsupport::radio(wMain::instance(), "rbFetch", 1)->click();
        testsupport::waitForWork();
        // Index and column lists are filled only by a table's selection, so the table is chosen
        // first and the history restarted after it, keeping its queries out of the comparison.
        if (list == "lstIndexes" || list == "lstColumns") {
            // The selection fills columns and indexes.
            QVERIFY(doubleClick("lstTables", fetchChoice == 1 ? "EMP|OTHER" : "EMP"));
            startHistoryHere();
        }
        QVERIFY(doubleClick(list, name));

        QCOMPARE(warnings(), QStringList());
        // history() lists the newest statement first, so its first sql.size() entries are the
        // double click's own queries; the older column queries of a table's selection come after
        // them and are cut off.
        QCOMPARE(history().mid(0, sql.size()), sql); // a table's selection also asked for its columns
        const QStringList shown = detailRows();
        // The window shows one row per column of the dictionary view, so a second owner's row
        // would double this count.
        QCOMPARE(shown.size(), serverColumnCount(view)); // one dictionary row
        QCOMPARE(shown.mid(0, firstRows.size()), firstRows);
        // simplified() folds the DDL's line ends and repeated blanks into single blanks, so only
        // its head, as written in the data, is compared.
        QVERIFY2(metaData().simplified().startsWith(ddl), qPrintable(metaData()));
        // The DDL text is shown without leading or trailing blanks or line ends.
        QCOMPARE(metaData(), metaData().trimmed());
    }

    // A second object replaces the first one's rows and DDL; the window is the same one.
    void secondObjectReplacesFirst() {
        QVERIFY(doubleClick("lstTables", "EMP"));
        // QPointer turns null if the window is deleted, so the comparison below also shows that
        // the first window still lives.
        QPointer<wDetail> window = wDetail::existing();
        QVERIFY(window);
        QVERIFY(doubleClick("lstViews", "EMP_V"));
        QCOMPARE(wDetail::existing(), window.data());
        QCOMPARE(detailRows().size(), serverColumnCount("all_views"));
        QVERIFY(metaData().contains("VIEW"));
    }

    // An object dropped after the list was filled: its dictionary row is gone, and the server
    // refuses its DDL; the failure is reported and the DDL shown before stays.
    void ddlOfAnObjectDroppedMeanwhile() {
        // The DDL of EMP fills the text tab first; the failed fetch must leave it as it is.
        QVERIFY(doubleClick("lstTables", "EMP"));
        const QString before = metaData();
        // The table is made, the "All" list is refilled so it shows "GONE|OTHER", and only then is
        // the table dropped, leaving a row in the list for an object the server no longer has.
        QVERIFY2(mFixture.server.runSql("CREATE TABLE OTHER.GONE(ID INT);"),
                 qPrintable(mFixture.server.errorText()));
        testsupport::radio(wMain::instance(), "rbFetch", 1)->click();
        testsupport::waitForWork();
        QVERIFY2(mFixture.server.runSql("DROP TABLE OTHER.GONE;"), qPrintable(mFixture.server.errorText()));
        // Clears the dialogs from the setup above, so the three counted below are the double
        // click's alone.
        mFixture.sandbox.dialogs.clear();
        QVERIFY(doubleClick("lstTables", "GONE|OTHER"));
        const QStringList shown = warnings();
        // In this order: the server's refusal of the DDL, the message naming the failing SQL
        // routine, and the failure report, which alone is also sent as one mail.
        QCOMPARE(shown.size(), 3);
        QVERIFY2(shown[0].startsWith(
                     "Error Code (SELM): 31603\nORA-31603: OBJECT \"GONE\" OF TYPE TABLE NOT FOUND "
                     "IN SCHEMA \"OTHER\""),
                 qPrintable(shown[0]));
        QCOMPARE(shown[1], QString("Invalid SQL ...\nSQL_f_Oracle_FetchTableMetaData"));
        QCOMPARE(shown[2], kException + "sFetchTableDataAndMetaData");
        QCOMPARE(mails().size(), 1);
        QVERIFY(mails().first().startsWith(kException + "sFetchTableDataAndMetaData"));
        // The dictionary query finds no row, so the detail grid is emptied.
        QCOMPARE(detailRows(), QStringList());
        QCOMPARE(metaData(), before);
    }

    // After a disconnect the lists still show names; a double click finds no session: the window
    // is emptied, the DDL stays, and the failure is reported.
    void detailAfterDisconnect_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("sqlRoutine");
        QTest::newRow("table") << "lstTables"
                               << "EMP"
                               << "sFetchTableDataAndMetaData"
                               << "SQL_f_Oracle_FetchTableDetail";
        QTest::newRow("view") << "lstViews"
                              << "EMP_V"
                              << "sFetchViewDataAndMetaData"
                              << "SQL_f_Oracle_FetchViewDetail";
        QTest::newRow("sequence") << "lstSequences"
                                  << "EMP_SEQ"
                                  << "sFetchSequenceDataAndMetaData"
                                  << "SQL_f_Oracle_FetchSequenceDetail";
        QTest::newRow("trigger") << "lstTriggers"
                                 << "EMP_TRG"
                                 << "sFetchTriggerDataAndMetaData"
                                 << "SQL_f_Oracle_FetchTriggerDetail";
        QTest::newRow("index") << "lstIndexes"
                               << "EMP_NAME"
                               << "sFetchIndexDataAndMetaData"
                               << "SQL_f_Oracle_FetchIndexDetail";
        QTest::newRow("column") << "lstColumns"
                                << "ID"
                                << "sFetchColumnData"
                                << "SQL_f_Oracle_FetchColumnDetail";
    }
    void detailAfterDisconnect() {
        QFETCH(QString, list);
        QFETCH(QString, name);
        QFETCH(QString, routine);
        QFETCH(QString, sqlRoutine);
        // The first double click also fills the column and index lists that the later rows click,
        // and puts a DDL in the window to be kept.
        QVERIFY(doubleClick("lstTables", "EMP"));
        const QString ddl = metaData();
        testsupport::press(ui(wMain::instance()).pilDisconnect());
        testsupport::waitForWork();
        mFixture.sandbox.dialogs.clear();
        startHistoryHere();

        // The lists keep their rows after the disconnect, so the row is still found and clicked.
        QVERIFY(doubleClick(list, name));

        // The closed connection is not asked: the SQL routine says why it has no rows.
        QCOMPARE(warnings(), (QStringList{"Invalid SQL ...\n" + sqlRoutine +
                                              "\nYou are Not Connected to the Database ...",
                                          kException + routine}));
        QCOMPARE(mails().size(), 1);
        QCOMPARE(detailRows(), QStringList());
        // The emptied grid still has its two columns.
        QCOMPARE(wDetail::existing()->lstDetail->ColumnCount(), 2);
        QCOMPARE(metaData(), ddl);
        QCOMPARE(history().size(), 1);
    }

    // An empty selection does nothing.
    void noSelectionDoesNothing() {
        // setListIndex(-1) leaves no row selected, and DoubleClick is emitted directly since there
        // is no row to click.
        for (const char* list :
             {"lstTables", "lstViews", "lstSequences", "lstTriggers", "lstIndexes", "lstColumns"}) {
            listNamed(list)->setListIndex(-1);
            testsupport::waitForWork();
            Q_EMIT listNamed(list)->DoubleClick();
        }
        // No list, with nothing selected, opens a detail window or sends any SQL.
        QVERIFY(!wDetail::existing());
        QCOMPARE(history(), QStringList());
    }

    // The window as designed; closed, it is made afresh by the next fetch.
    void window() {
        QVERIFY(doubleClick("lstTables", "EMP"));
        QPointer<wDetail> window = wDetail::existing();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Further Information"));
        // The window opens at its minimum size of 700 by 500.
        QCOMPARE(window->size(), QSize(700, 500));
        QCOMPARE(window->minimumSize(), QSize(700, 500));
        QCOMPARE(window->tabDetail->tabCount(), 2);
        QVERIFY(!window->lstDetail->HasHeading());
        QCOMPARE(window->lstDetail->columnWidth(0), 200);
        QVERIFY(window->edtMetaData->isReadOnly());
        QVERIFY(window->btnClose->isVisibleTo(window));
        QCOMPARE(window->btnClose->geometry(), QRect(310, 460, 80, 20));
        window->resize(900, 700);
        // Growing the window by 200 in each direction moves the Close button 200 down and keeps
        // its left edge at 310, so it follows the bottom edge only.
        QCOMPARE(window->btnClose->geometry(), QRect(310, 660, 80, 20));
        // The grid grows with the window, to 846 by 580 at a window size of 900 by 700.
        QCOMPARE(window->lstDetail->size(), QSize(846, 580));
        // Closing deletes the window, which the QPointer shows by turning null; the next double
        // click must then make a new one.
        window->btnClose->click();
        QTRY_VERIFY(!window);
        QVERIFY(doubleClick("lstViews", "EMP_V"));
        QVERIFY(wDetail::existing() && wDetail::existing()->isVisible());
        QCOMPARE(detailRows().size(), serverColumnCount("all_views"));
    }

    // The server goes away under an open session: the detail query closes the session with one
    // warning; no failure report and no mail follow. The server is started again after.
    void serverGoneDuringDetail() {
        QVERIFY(doubleClick("lstTables", "EMP"));
        const QString ddl = metaData();
        // Stopping the server while the session is open makes the next query find its connection
        // gone.
        mFixture.server.stop();
        mFixture.sandbox.dialogs.clear();
        QVERIFY(doubleClick("lstViews", "EMP_V"));
        const QStringList shown = warnings();
        // Only the lost-connection warning shows, with no failure report after it.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("The Connection to the Database Was Lost ...\nError 17410: "),
                 qPrintable(shown[0]));
        QCOMPARE(mails(), QStringList());
        QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QVERIFY(wMain::instance()->lampIsRed());
        QCOMPARE(metaData(), ddl);
        // Started again so that the next tests' init has a server to connect to.
        QVERIFY2(mFixture.server.start(), qPrintable(mFixture.server.errorText()));
    }
};

VEMO_TEST_MAIN(TestOracleDetail)
#include "tst_oracledetail.moc"
