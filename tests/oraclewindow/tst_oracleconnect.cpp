// The Oracle connect flow, the catalogue lists, the object browser's handlers, Commit and Rollback,
// end to end: a real JVM, the test driver jar and the stand-in server on loopback.
#include "MainControls.h"
#include "OracleSessionFixture.h"

#include "core/Vemo.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "platform/JavaVm.h"
#include "platform/JdbcConnection.h"
#include "platform/Shapes.h"
#include "platform/Speech.h"
#include "sessions/mCodeBaseSQL_Oracle.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTcpServer>

using namespace oracletest;

namespace {

// Expected when any one of the five logon fields is empty: it is the only dialog shown, and the
// lamp and status keep whatever they showed before the connect.
const QString kInsufficient =
    "Insufficient Information to Logon ...\nPlease Check Your Stored Server Settings ...";
// Every failed connect ends with this information dialog; when the driver gave a reason, that
// reason follows on a line of its own.
const QString kCouldNotConnect = "Could Not Connect to the Database ...";
// The warning when the Java bridge cannot open at all (no Java, a corrupt jar, a jar without the
// driver). The bridge's reason follows after the line end, so the tests compare only the start.
const QString kOpenFailed = "Could Not Connect to Database ...\nPlease Check Your Logon Details ...";
const QString kDisconnected = "Database Disconnected ..."; // a status the window shows before the connect
// Compared against the fill of the dbStat1 lamp: green after a good connect, red after a failed
// one or a lost session.
const QColor kGreen(0x66FF66);
const QColor kRed(0xFF0000);

// Expected content of objectLists() with the User choice: tables, views, sequences and triggers,
// split by "#". Names ascend except the triggers, which descend, matching ORDER BY trigger_name
// DESC.
QStringList userLists() {
    return {"EMP", "O'NEIL TAB", "ZOË", "#", "EMP_V", "#", "EMP_SEQ", "SEQ ONE", "#", "EMP_TRG", "AUDIT_TRG"};
}
// Every object the user may see, each with its owner: same-named objects of two schemas apart.
QStringList allLists() {
    // Rows are "name|owner", ordered by name and then owner, as the all_* queries order them. The
    // triggers again descend by name, so the two EMP_TRG rows come first, APPUSER before OTHER.
    return {"DEPT|OTHER",
            "EMP|APPUSER",
            "EMP|OTHER",
            "O'NEIL TAB|APPUSER",
            "ZOË|APPUSER",
            "#",
            "DEPT_V|OTHER",
            "EMP_V|APPUSER",
            "EMP_V|OTHER",
            "#",
            "DEPT_SEQ|OTHER",
            "EMP_SEQ|APPUSER",
            "EMP_SEQ|OTHER",
            "SEQ ONE|APPUSER",
            "#",
            "EMP_TRG|APPUSER",
            "EMP_TRG|OTHER",
            "DEPT_TRG|OTHER",
            "AUDIT_TRG|APPUSER"};
}
// The statements a catalogue fetch should leave in history(), newest first. The version query runs
// first and so comes last, and the trigger query runs last. "all" gives the all_* views with their
// owner column; any other scope gives the user_* views.
QStringList catalogueHistory(const QString& scope) {
    if (scope == "all")
        return {
            "SELECT trigger_name, owner FROM all_triggers ORDER BY trigger_name DESC, owner",
            "SELECT sequence_name, sequence_owner FROM all_sequences ORDER BY sequence_name, sequence_owner",
            "SELECT view_name, owner FROM all_views ORDER BY view_name, owner",
            "SELECT table_name, owner FROM all_tables ORDER BY table_name, owner",
            "SELECT banner FROM v$version"};
    return {"SELECT trigger_name FROM user_triggers ORDER BY trigger_name DESC",
            "SELECT sequence_name FROM user_sequences ORDER BY sequence_name",
            "SELECT view_name FROM user_views ORDER BY view_name",
            "SELECT table_name FROM user_tables ORDER BY table_name", "SELECT banner FROM v$version"};
}

// The four object lists, one after the other, "#" between them.
QStringList objectLists() {
    // Reads the lists the window shows now, so three bare "#" entries mean all four lists are
    // empty.
    wMain* w = wMain::instance();
    return rows(ui(w).lstTables()) + QStringList{"#"} + rows(ui(w).lstViews()) + QStringList{"#"} +
           rows(ui(w).lstSequences()) + QStringList{"#"} + rows(ui(w).lstTriggers());
}

// The dialogs shown, each as "I: " (information) or "W: " (warning) and its text.
QStringList dialogs(const testsupport::DialogRecorder& recorder) {
    // Only "message" entries count. Any icon other than Note is reported as a warning.
    QStringList shown;
    for (const auto& entry : recorder.entries)
        if (entry.kind == "message")
            shown << (entry.icon == platform::MessageIcon::Note ? "I: " : "W: ") + entry.text;
    return shown;
}

// Selects User (0) or All (1) without clicking, so the choice takes effect at the next connect.
// Tests that need an immediate refetch call click() instead.
void choose(int fetchChoice) {
    testsupport::radio(wMain::instance(), "rbFetch", fetchChoice)->setChecked(true);
}

// Binds a free loopback port only to learn its number. The probe releases it on return, so a
// connect to that port should find nothing listening.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort(); // closed again when the probe goes
}

} // namespace

class TestOracleConnect : public QObject {
    Q_OBJECT

    Fixture mFixture;

    // The dialogs the fixture's sandbox captured. Tests clear it partway through so that only the
    // later dialogs are compared.
    testsupport::DialogRecorder& recorder() { return mFixture.sandbox.dialogs; }

  private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(mFixture.start(error), qPrintable(error));
    }
    // Puts the state back before each test and row: User choice, good logon, no extra Java homes,
    // no jar in the data folder, and a fresh driver jar in the program folder. This undoes
    // whatever a connectFailures row wrote or deleted.
    void init() {
        mFixture.reset();
        choose(0);
        mFixture.setGoodLogon();
        platform::JavaVm::setJavaHomeCandidates({});
        QFile::remove(mFixture.sandbox.dataFile("ojdbc5.jar"));
        testsupport::OracleStandIn::installDriverJar(mFixture.sandbox.programFolder());
    }

    // Runs first, before any JVM has started in this process.
    void noJavaInstalled() {
        QTemporaryDir emptyHome;
        // The only Java home to search is an empty folder. The check means something only while no
        // JVM runs in the process, which is why this test comes first.
        platform::JavaVm::setJavaHomeCandidates({emptyHome.path()});
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        // Two dialogs are expected: the open warning naming the searched folder, then the plain
        // could-not-connect note with no reason line.
        const QStringList shown = dialogs(recorder());
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].startsWith("W: " + kOpenFailed + "\n"), qPrintable(shown[0]));
        QVERIFY(shown[0].contains(emptyHome.path()));
        QCOMPARE(shown[1], "I: " + kCouldNotConnect);
        QVERIFY(!platform::JavaVm::running());
        QCOMPARE(ui(wMain::instance()).dbStat1()->FillColor(), kRed);
    }

    // The two rows cover both fetch choices, each with the opposite speech setting.
    void connectFlow_data() {
        QTest::addColumn<int>("fetchChoice");
        QTest::addColumn<QString>("speech");
        QTest::addColumn<QStringList>("lists");
        QTest::newRow("User, speech on") << 0 << "TRUE" << userLists();
        QTest::newRow("All, speech off") << 1 << "FALSE" << allLists();
    }
    void connectFlow() {
        QFETCH(int, fetchChoice);
        QFETCH(QString, speech);
        QFETCH(QStringList, lists);
        testsupport::SpeechRecorder voice;
        // The second preference is the speech switch that the last check compares against.
        mGeneralSettings::sSavePrefs({"TRUE", speech, "", ""});
        choose(fetchChoice);
        wMain* w = wMain::instance();
        // Rows placed before the connect show that the connect leaves the columns and indexes
        // lists alone. rows() pads to each list's column count, hence "kept||||" and "kept||".
        ui(w).lstColumns()->AddRow("kept");
        ui(w).lstIndexes()->AddRow("kept");

        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();

        QCOMPARE(dialogs(recorder()), QStringList());
        QVERIFY(mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QCOMPARE(ui(w).dbStat1()->FillColor(), kGreen);
        QCOMPARE(ui(w).sttInfo()->text(), QString("Database Schemas Retrieved Successfully ..."));
        QVERIFY(ui(w).proBar1()->isHidden());
        const QStringList banners = serverColumn("SELECT banner FROM v$version");
        QVERIFY(!banners.isEmpty());
        QCOMPARE(rows(ui(w).lstVersion()), banners);
        QCOMPARE(objectLists(), lists);
        // Each object list gets an "Owner" second heading only with All; with User that heading
        // stays empty.
        for (platform::ListBox* list :
             {ui(w).lstTables(), ui(w).lstViews(), ui(w).lstSequences(), ui(w).lstTriggers()})
            QCOMPARE(list->Heading(1), fetchChoice == 1 ? QString("Owner") : QString());
        QCOMPARE(history(), catalogueHistory(fetchChoice == 1 ? "all" : "user"));
        QCOMPARE(rows(ui(w).lstColumns()), QStringList{"kept||||"});
        QCOMPARE(rows(ui(w).lstIndexes()), QStringList{"kept||"});
        mCodebaseStd::sSpeakText("marker"); // arrives after anything the connect started
        // Speech is delivered in order, so once the marker is heard, any "Successful Connection"
        // from the connect has already arrived.
        QTRY_VERIFY(voice.spoken.contains("marker"));
        QCOMPARE(voice.spoken.contains("Successful Connection"), speech == "TRUE");
    }

    void connectFailures_data() {
        QTest::addColumn<QString>("field"); // which logon field to change
        QTest::addColumn<QString>("value"); // its text
        QTest::addColumn<QString>("jar");   // "good", "missing", "corrupt", "no driver"
        QTest::addColumn<QStringList>("shown");
        // The driver's reason, with its code, as a line of its own.
        const auto failed = [](const QString& reason) {
            return QStringList{"I: " + kCouldNotConnect + "\n" + reason};
        };
        // Shared by every row whose host, port or database name the driver cannot form into a
        // "host:port:sid" address.
        const QString badAddress =
            "Error 17067: IO Error: Invalid connection string format, a valid format is: \"host:port:sid\"";
        const QString noServer =
            "Error 17002: IO Error: The Network Adapter could not establish the connection";
        // Emptying each of the five fields in turn gives only kInsufficient, without the
        // could-not-connect note.
        for (const char* field : {"host", "port", "name", "user", "password"})
            QTest::addRow("empty %s", field) << field << ""
                                             << "good" << QStringList{"I: " + kInsufficient};
        QTest::newRow("host of one blank") << "host"
                                           << " "
                                           << "good" << failed(badAddress);
        QTest::newRow("wrong password")
            << "password"
            << "wrong"
            << "good" << failed("ORA-01017: invalid username/password; logon denied");
        QTest::newRow("port not a number") << "port"
                                           << "15a1"
                                           << "good" << failed(badAddress);
        // The closed port is chosen when the data function runs, just before the rows execute.
        QTest::newRow("wrong port") << "port" << QString::number(closedPort()) << "good" << failed(noServer);
        QTest::newRow("unknown database") << "name"
                                          << "NOSUCHDB"
                                          << "good"
                                          << failed("ORA-12514: TNS:listener does not currently know of "
                                                    "service requested in connect descriptor");
        QTest::newRow("name with quote, blank and colon") << "name"
                                                          << "VE'M O:1"
                                                          << "good" << failed(badAddress);
        QTest::newRow("host with a quote") << "host"
                                           << "127.0.0.1'"
                                           << "good" << failed(badAddress);
        // Both folders are named, in the order they are searched.
        QTest::newRow("missing jar")
            << ""
            << ""
            << "missing"
            << QStringList{"W: Connector File Not Found in the Data Folder or the Application "
                           "Directory...  /   Connector Name: ojdbc5.jar\nSearched in This "
                           "Order:\n" +
                               mFixture.sandbox.dataFile("ojdbc5.jar") + "\n" +
                               mFixture.sandbox.programFolder() + "/ojdbc5.jar",
                           "I: " + kCouldNotConnect};
        // The corrupt jar goes into the data folder, which is searched before the program folder,
        // so it hides the good jar installed there.
        QTest::newRow("corrupt jar") << ""
                                     << ""
                                     << "corrupt"
                                     << QStringList{"W: " + kOpenFailed + "\n", "I: " + kCouldNotConnect};
        // The copy also lands in the data folder, ahead of the program folder's good jar.
        QTest::newRow("jar without the driver")
            << ""
            << ""
            << "no driver" << QStringList{"W: " + kOpenFailed + "\n", "I: " + kCouldNotConnect};
    }
    void connectFailures() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, jar);
        QFETCH(QStringList, shown);
        wMain* w = wMain::instance();
        const QHash<QString, QLineEdit*> fields{{"host", ui(w).edtIPAddress()},
                                                {"port", ui(w).edtPort()},
                                                {"name", ui(w).edtDBName()},
                                                {"user", ui(w).edtUserName()},
                                                {"password", ui(w).edtPassword()}};
        if (!field.isEmpty())
            fields[field]->setText(value);
        const QString program = mFixture.sandbox.programFolder() + "/ojdbc5.jar";
        // init() has already removed the data-folder jar, so once the program jar is gone neither
        // searched folder holds one.
        if (jar == "missing") {
            QFile::remove(program);
        } else if (jar == "corrupt") {
            // Writes a data-folder jar whose content is not a valid archive.
            mFixture.sandbox.writeDataFile("ojdbc5.jar", QByteArray("PK\x03\x04 not a zip file"));
        } else if (jar == "no driver") {
            QFile::copy(testsupport::OracleStandIn::jarWithoutDriver(),
                        mFixture.sandbox.dataFile("ojdbc5.jar"));
        }
        // The connected look is set first so the checks show what each failure changes. An
        // insufficient logon leaves it green with kDisconnected; every other failure turns it red
        // with "You are Not Connected".
        w->showStatus(kDisconnected);
        w->showConnected(true);

        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();

        const QStringList got = dialogs(recorder());
        // Counts must match first, so an extra or missing dialog fails before the texts are
        // compared.
        QCOMPARE(got.size(), shown.size());
        for (int i = 0; i < shown.size();
             ++i) // a text ending in a line end is followed by the bridge's reason
            QVERIFY2(shown[i].endsWith('\n') ? got[i].startsWith(shown[i]) && got[i].size() > shown[i].size()
                                             : got[i] == shown[i],
                     qPrintable(got[i]));
        QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        // On every failure no SQL ran and all four object lists stay empty.
        QCOMPARE(history(), QStringList());
        QCOMPARE(objectLists(), (QStringList{"#", "#", "#"}));
        const bool insufficient = shown.first() == "I: " + kInsufficient;
        QCOMPARE(ui(w).dbStat1()->FillColor(), insufficient ? kGreen : kRed);
        QCOMPARE(ui(w).sttInfo()->text(),
                 insufficient ? kDisconnected : "You are Not Connected to the Database ...");
        QVERIFY(ui(w).proBar1()->isHidden());
    }

    // A second open closes the first connection; a close keeps the closed connection object.
    void reconnectAndClose() {
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        // The connection getter returns the live connection object, so identity shows whether a
        // new one was made.
        const auto first = mCodeBaseRdb_Oracle::GETpDBOracleConnection_1();
        QVERIFY(first && !first->isClosed());
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        const auto second = mCodeBaseRdb_Oracle::GETpDBOracleConnection_1();
        QVERIFY(first->isClosed());
        QVERIFY(second != first && !second->isClosed());
        // The disconnect button closes the second connection but leaves it as the stored
        // connection object.
        testsupport::press(ui(wMain::instance()).pilDisconnect());
        testsupport::waitForWork();
        QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QCOMPARE(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(), second);
        QVERIFY(second->isClosed());
        QCOMPARE(dialogs(recorder()), QStringList());
    }

    // A table's columns and indexes are those of the owner the list shows: the session's user with
    // "User", the listed owner with "All", never those of a same-named table of another schema.
    void tableSelection_data() {
        // Column rows read name|type|precision|scale|nullable, and index rows read
        // name|type|uniqueness.
        QTest::addColumn<int>("fetchChoice");
        QTest::addColumn<QString>("row"); // as the list shows it
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("indexes");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("owner"); // as the SQL history shows it
        // The user's EMP. Its indexes come ordered by IType and then Name, as the query asks.
        const QStringList empColumns{"ID|NUMBER||0|N", "NAME|VARCHAR2|||N", "SAL|NUMBER|10|2|Y",
                                     "NOTE|CLOB|||Y"};
        const QStringList empIndexes{"CONSTRAINT_1|NORMAL|UNIQUE", "EMP_NAME|NORMAL|NONUNIQUE"};
        // With User the owner in the SQL is the expression USER; with All it is the listed owner
        // as a quoted literal.
        QTest::newRow("plain") << 0 << "EMP" << empColumns << empIndexes << "'EMP'"
                               << "USER";
        // The quote in the table name is doubled inside the SQL literal, as 'O''NEIL TAB' shows.
        QTest::newRow("quote and blank")
            << 0 << "O'NEIL TAB" << QStringList{"IT'S|NUMBER||0|Y"} << QStringList() << "'O''NEIL TAB'"
            << "USER";
        QTest::newRow("non-ASCII") << 0 << "ZOË" << QStringList{"ÄGE|NUMBER||0|Y"} << QStringList() << "'ZOË'"
                                   << "USER";
        QTest::newRow("All, the user's own") << 1 << "EMP|APPUSER" << empColumns << empIndexes << "'EMP'"
                                             << "'APPUSER'";
        QTest::newRow("All, another schema's of the same name")
            << 1 << "EMP|OTHER" << QStringList{"EMP_NO|NUMBER||0|N", "DEPT_ID|NUMBER||0|Y"}
            << QStringList{"EMP_NAME|NORMAL|NONUNIQUE", "EMP_PK|NORMAL|UNIQUE"} << "'EMP'"
            << "'OTHER'";
    }
    void tableSelection() {
        QFETCH(int, fetchChoice);
        QFETCH(QString, row);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, indexes);
        QFETCH(QString, literal);
        QFETCH(QString, owner);
        choose(fetchChoice);
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        // Only the queries the selection makes are compared. Newest first, the index query sits
        // above the column query that ran before it.
        startHistoryHere();
        wMain* w = wMain::instance();
        const int index = rows(ui(w).lstTables()).indexOf(row);
        QVERIFY(index >= 0);
        ui(w).lstTables()->setListIndex(index); // raises Change
        testsupport::waitForWork();

        // With All, the row carries "|owner", and the table name kept is the part before the bar.
        QCOMPARE(w->GETpTableName(), row.section('|', 0, 0));
        QCOMPARE(rows(ui(w).lstColumns()), columns);
        QCOMPARE(rows(ui(w).lstIndexes()), indexes);
        QCOMPARE(
            history(),
            (QStringList{"SELECT index_name AS Name, index_type AS IType, uniqueness as UNI FROM all_indexes "
                         "WHERE table_name = " +
                             literal + " AND table_owner = " + owner + " ORDER BY IType,Name",
                         "SELECT column_name AS Name, data_type AS DType, data_precision AS Prec, data_scale "
                         "AS Scale, nullable AS Nulls FROM all_tab_columns WHERE table_name = " +
                             literal + " AND owner = " + owner + " ORDER BY column_id"}));
        QCOMPARE(dialogs(recorder()), QStringList());
    }

    // After a disconnect the list still shows the tables; a click empties the columns and indexes
    // and tells the user, without asking the closed connection.
    void tableSelectionAfterDisconnect() {
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        wMain* w = wMain::instance();
        // A first selection while connected fills both lists, so emptying them later is visible.
        ui(w).lstTables()->setListIndex(0);
        testsupport::waitForWork();
        QVERIFY(ui(w).lstColumns()->ListCount() > 0 && ui(w).lstIndexes()->ListCount() > 0);
        testsupport::press(ui(w).pilDisconnect());
        testsupport::waitForWork();
        startHistoryHere();
        // Dropped so that only the two warnings from the click after the disconnect are counted.
        recorder().clear();
        // Row 1 with the User choice is O'NEIL TAB.
        ui(w).lstTables()->setListIndex(1);
        testsupport::waitForWork();
        QCOMPARE(w->GETpTableName(), QString("O'NEIL TAB"));
        QCOMPARE(ui(w).lstColumns()->ListCount(), 0);
        QCOMPARE(ui(w).lstIndexes()->ListCount(), 0);
        // Both statements are still recorded in the history even though the connection is closed.
        QCOMPARE(history().size(), 2);
        QCOMPARE(
            dialogs(recorder()),
            (QStringList{
                "W: Invalid SQL ...\nSQL_f_Oracle_FetchColumns\nYou are Not Connected to the Database ...",
                "W: Invalid SQL ...\nSQL_f_Oracle_FetchIndexes\nYou are Not Connected to the Database ..."}));
        // The lamp stays red after the failed lookups.
        QCOMPARE(ui(w).dbStat1()->FillColor(), kRed);
    }

    // Rows run the same switches with a live session and with a closed one.
    void fetchChoice_data() {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << true;
        QTest::newRow("not connected") << false;
    }
    void fetchChoice() {
        QFETCH(bool, connected);
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        wMain* w = wMain::instance();
        ui(w).lstTables()->setListIndex(0);
        testsupport::waitForWork();
        const QStringList columns = rows(ui(w).lstColumns());
        QVERIFY(!columns.isEmpty());
        // With a closed session, switching to All fetches nothing and the User lists stay.
        if (!connected)
            testsupport::press(ui(w).pilDisconnect());
        startHistoryHere();
        // click() rather than choose(), so the window refetches at once.
        testsupport::radio(w, "rbFetch", 1)->click();
        testsupport::waitForWork();
        QCOMPARE(objectLists(), connected ? allLists() : userLists());
        QCOMPARE(history(), connected ? catalogueHistory("all") : QStringList());
        testsupport::radio(w, "rbFetch", 0)->click();
        testsupport::waitForWork();
        QCOMPARE(objectLists(), userLists());
        // Switching the fetch choice either way leaves the column list of the selected table
        // unchanged.
        QCOMPARE(rows(ui(w).lstColumns()), columns);
        QCOMPARE(dialogs(recorder()), QStringList());
    }

    // Automatic commit is off: a change stays pending until Commit; Rollback drops it. Without a
    // session, or on a closed one, both do nothing and say nothing.
    void commitAndRollback() {
        wMain* w = wMain::instance();
        // Called before any session exists; neither may show a dialog, and the final check covers
        // this.
        mCodeBaseRdb_Oracle::sCommit();
        mCodeBaseRdb_Oracle::sRollback();
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        // Returns "none" when the query fails or yields no row, so a lost session cannot pass for
        // a count.
        auto count = [] {
            auto rows = mCodeBaseSQL_Oracle::SQL_f_Oracle_Query("SELECT COUNT(*) FROM emp WHERE id = 77");
            return rows && rows->next() ? rows->getString(1) : QString("none");
        };
        // The command is expected to return 0 for these statements.
        QCOMPARE(mCodeBaseSQL_Oracle::SQL_f_Oracle_Command("INSERT INTO emp (id, name) VALUES (77, 'x')"), 0);
        // The same session sees its own uncommitted insert.
        QCOMPARE(count(), QString("1"));
        mCodeBaseRdb_Oracle::sRollback();
        QCOMPARE(count(), QString("0"));
        QCOMPARE(mCodeBaseSQL_Oracle::SQL_f_Oracle_Command("INSERT INTO emp (id, name) VALUES (77, 'x')"), 0);
        // Committed before the disconnect, so the next session must still see the row.
        mCodeBaseRdb_Oracle::sCommit();
        testsupport::press(ui(w).pilDisconnect());
        testsupport::waitForWork();
        // On the closed session both calls must stay silent.
        mCodeBaseRdb_Oracle::sCommit();
        mCodeBaseRdb_Oracle::sRollback();
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        // A new session sees the row, which proves the commit reached the server.
        QCOMPARE(count(), QString("1"));
        // Deleted and committed so later tests find emp without the row.
        QCOMPARE(mCodeBaseSQL_Oracle::SQL_f_Oracle_Command("DELETE FROM emp WHERE id = 77"), 0);
        mCodeBaseRdb_Oracle::sCommit();
        QCOMPARE(dialogs(recorder()), QStringList());
    }

    // The server goes away under an open session: the first list query that fails closes the
    // session with one warning and its reason, the lamp turns red, every list keeps its rows (the
    // one whose query failed too); a connect fails with the reason while the server is down, and once it is
    // back a connect starts clean. Runs last.
    void serverGoneWhileConnected() {
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        wMain* w = wMain::instance();
        QCOMPARE(ui(w).dbStat1()->FillColor(), kGreen);
        const QStringList version = rows(ui(w).lstVersion());
        mFixture.server.stop();
        startHistoryHere();

        // Switching to All refetches. Its first query, the version query, fails and closes the
        // session, so the remaining catalogue queries are never sent.
        testsupport::radio(w, "rbFetch", 1)->click();
        testsupport::waitForWork();

        // Lost after it was made, in the driver's words for that; a connect after it cannot reach
        // the server, and says so in other words.
        QCOMPARE(dialogs(recorder()), QStringList{"W: The Connection to the Database Was Lost ...\n"
                                                  "Error 17410: No more data to read from socket\n"
                                                  "Please Connect Again ..."});
        QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QVERIFY(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1()->isClosed());
        QCOMPARE(ui(w).dbStat1()->FillColor(), kRed);
        QCOMPARE(ui(w).sttInfo()->text(), QString("You are Not Connected to the Database ..."));
        // Every list keeps the closed session's rows, the version among them.
        QCOMPARE(rows(ui(w).lstVersion()), version);
        // The User rows stay, although All is now selected.
        QCOMPARE(objectLists(), userLists());
        QCOMPARE(history(), QStringList{"SELECT banner FROM v$version"});

        recorder().clear();
        // Switching back and disconnecting on the closed session must raise no dialog.
        testsupport::radio(w, "rbFetch", 0)->click();
        testsupport::waitForWork();
        testsupport::press(ui(w).pilDisconnect());
        testsupport::waitForWork();
        QCOMPARE(dialogs(recorder()), QStringList());

        // All is selected for the failed connect and still holds for the clean connect, which
        // therefore shows allLists().
        choose(1);
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        const QString noServer =
            "Error 17002: IO Error: The Network Adapter could not establish the connection";
        // The driver's reason while the server is down is the network adapter error, not the
        // lost-data error seen before.
        QCOMPARE(dialogs(recorder()), QStringList{"I: " + kCouldNotConnect + "\n" + noServer});

        // The logon is set again and the recorder cleared after the restart, so the last connect
        // is judged on its own.
        QVERIFY2(mFixture.server.start(), qPrintable(mFixture.server.errorText()));
        mFixture.setGoodLogon();
        recorder().clear();
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        QCOMPARE(dialogs(recorder()), QStringList());
        QVERIFY(mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QCOMPARE(ui(w).dbStat1()->FillColor(), kGreen);
        QCOMPARE(ui(w).sttInfo()->text(), QString("Database Schemas Retrieved Successfully ..."));
        QCOMPARE(objectLists(), allLists());
    }
};

VEMO_TEST_MAIN(TestOracleConnect)
#include "tst_oracleconnect.moc"
