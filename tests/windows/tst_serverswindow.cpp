// The stored servers window: the type layouts, Write with its checks, the case rules, loading a
// stored server, Delete and Clear, the keyring, and the main window's popup refilled after changes.
#include "FakeKeyrings.h"
#include "MainControls.h"
#include "TestSupport.h"

#include "controls/PillButton.h"
#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mStoredPasswords.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"
#include "platform/SqliteDatabase.h"
#include "sessions/mCodeBaseRdb_SQLite.h"
#include "windows/wSQLHistory.h"
#include "windows/wServers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {
// Popup texts of the two types whose layouts show connection fields. Every record read back
// carries the same string in its type field, so these must match the popup items exactly.
const QString kOracle = QStringLiteral("Oracle 9i/10g/11g");
const QString kSQLite = QStringLiteral("SQLite");

// Environment for one test: a sandbox that records dialogs and holds data files, a keyring that
// counts reads, and guarded pointers to the main and servers windows. QPointer turns null when its
// window is destroyed elsewhere, and deleting null does nothing, so the destructor's deletes hold
// whether or not a test closed a window itself.
struct Fixture {
    testsupport::Sandbox box;
    testsupport::CountingKeyring keyring;
    QPointer<wMain> main;
    QPointer<wServers> w;

    // Creating the cache database here lets a test seed stored servers with
    // SQL_s_Cache_UpdateSettingsRecord before the window is opened and lists them.
    Fixture() { mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist(); }
    ~Fixture() {
        delete w;
        mCodeBaseRdb_SQLite::sReset();
        delete main;
        delete wSQLHistory::existing();
    }
    void openMainWindow() { main = wMain::instance(); }
    wServers* open() {
        w = wServers::instance();
        // Dialogs raised while the window builds itself and lists the stored servers are dropped
        // here. Later message checks then see only what the test's own actions cause, which is why
        // writeKeepsAPasswordTheKeyringHasNotTaken finds no message after Write.
        box.dialogs.clear();
        return w;
    }
    // The user picks a type in the popup.
    void chooseType(const QString& type) {
        const int row = w->popupTYPE->findText(type);
        w->popupTYPE->setCurrentIndex(row);
        // setCurrentIndex alone does not emit activated, the signal Qt sends for a user's choice,
        // so it is emitted by hand to run the window's reaction to a pick. An unknown text gives
        // row -1, which clears the popup.
        Q_EMIT w->popupTYPE->activated(row);
    }
    // The user types (or pastes) into a field, within its typing limit.
    static void type(QLineEdit* field, const QString& text) {
        // Replacing the whole text in one insert acts like a paste. The tests show that an insert
        // passing a field's limit leaves the field empty rather than cut short: 41 characters into
        // the 40-character description give kNoDescription on Write.
        field->selectAll();
        field->insert(text);
    }
    // Only a FocusOut event is delivered and the focus itself does not move. The reason matters:
    // the case rules act on the default Tab reason, but not on ActiveWindowFocusReason or
    // PopupFocusReason.
    static void leave(QLineEdit* field, Qt::FocusReason reason = Qt::TabFocusReason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(field, &out);
    }
    // The path is queued as the answer of the next file dialog the sandbox is asked for, and the
    // File button then fills the host field with it. This is the only way a test fills the
    // disabled SQLite file field.
    void chooseFile(const QString& path) {
        box.dialogs.openAnswers << path;
        w->bbFile->click();
    }
    // Pill buttons are clicked with the mouse at a point inside them. For pilDelete, 100 by 18,
    // the point (50, 9) falls at its middle.
    void press(PillButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 9)); }
    // Names are compared exactly, letter case included. When no row matches, the selection stays
    // as it was; when several match, the last one found stays selected.
    void select(const QString& name) {
        for (int row = 0; row < w->lstServers->ListCount(); ++row)
            if (w->lstServers->Cell(row, 0) == name)
                w->lstServers->setListIndex(row);
    }
    // Each row's cells are joined with "|". The expected rows show four columns, name, type, host
    // and port, so the DB name, user name and password never appear in the list.
    QStringList listRows() const {
        QStringList rows;
        for (int r = 0; r < w->lstServers->ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < w->lstServers->ColumnCount(); ++c)
                cells << w->lstServers->Cell(r, c);
            rows << cells.join("|");
        }
        return rows;
    }
    // Reads the main window's server popup, so it is only meaningful after openMainWindow.
    QStringList mainPopup() const {
        QStringList names;
        for (int i = 0; i < ui(main).popupSERVER()->count(); ++i)
            names << ui(main).popupSERVER()->itemText(i);
        return names;
    }
    // The seven fields in the order every fields() comparison uses: description, type, host, port,
    // DB name, user name, password. edtType holds the type text and stays hidden.
    QStringList fields() const {
        QStringList texts;
        for (QLineEdit* f : {w->edtDescription, w->edtType, w->edtIPAddress, w->edtPort, w->edtDBName,
                             w->edtUserName, w->edtPassword})
            texts << f->text();
        return texts;
    }
};

// The stored record of a name, its password included, fields joined by "|".
QString storedServer(const QString& name) {
    // A name with no record gives an empty string, which is what the Delete tests expect for a
    // removed server.
    auto rs = testsupport::fFetchServer(name);
    if (!rs)
        return QString();
    QStringList fields;
    // Fields are numbered from 1. A stored record has eight fields, the last empty, hence the
    // trailing bar: "PROD", type, host, "1521", DB, user, password and "" join to
    // "PROD|...|tiger|".
    for (int i = 1; i <= rs->fieldCount(); ++i)
        fields << rs->idxText(i);
    return fields.join("|");
}

int storedServerCount() {
    auto rs = mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllSettingsRecords();
    // A failed fetch counts as no records, so a refused Write is checked as a count of 0.
    return rs ? rs->recordCount() : 0;
}

bool shown(QWidget* control) {
    // isVisibleTo asks whether the control would show whenever its window does, so layout checks
    // hold even when the window itself is not on screen.
    return control->isVisibleTo(control->window());
}
} // namespace

// Each test builds its own Fixture, so its sandbox, keyring and windows end with that test.
// Data-driven tests pair a slot with the _data slot that lists their rows.
class TestServersWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void opensWithDesignState();
    void typeToLayout_data();
    void typeToLayout();
    void write_data();
    void write();
    void caseRulesOnLeavingAField_data();
    void caseRulesOnLeavingAField();
    void textSetByTheWindowKeepsItsCase();
    void typingLimitsBindTypingOnly();
    void selectingLoadsServerAndItsLayout();
    void unknownStoredTypeKeepsPopupAndLayout();
    void writeReplacesByNameAndEmptiesType();
    void nameInAnotherLetterCaseIsAnotherServer();
    void renameIsAWriteUnderTheNewNameThenADelete();
    void hiddenFieldsAreWrittenToo();
    void clearKeepsTypeAndSelection();
    void deleteRemovesServerAndPassword();
    void deleteWithoutSelectionOnlyRebuilds();
    void listReadsNoPassword();
    void noKeyringKeepsPasswordForTheRun();
    void writeKeepsAPasswordTheKeyringHasNotTaken();
    void writeDuringAPasswordReadLosesNothing_data();
    void writeDuringAPasswordReadLosesNothing();
    void mainPopupFollowsEveryChange();
    void deletingServerOfOpenSessionKeepsSession();
    void toolbarShowsOneWindow();
};

void TestServersWindow::opensWithDesignState() {
    Fixture f;
    wServers* w = f.open();
    QCOMPARE(w->windowTitle(), QString("Servers"));
    QCOMPARE(w->size(), QSize(800, 323));
    QCOMPARE(w->minimumSize(), QSize(800, 323));
    QCOMPARE(w->lstServers->ListCount(), 0);
    // Seven types are offered and none is chosen, so only the popup and the description are shown
    // until a type is picked.
    QCOMPARE(w->popupTYPE->count(), 7);
    QCOMPARE(w->popupTYPE->currentIndex(), -1);
    // Each item's data equals its text, so either one can be used to find a type.
    for (int row = 0; row < 7; ++row)
        QCOMPARE(w->popupTYPE->itemData(row).toString(), w->popupTYPE->itemText(row));
    QCOMPARE(w->popupTYPE->itemText(0), kOracle);
    QCOMPARE(w->popupTYPE->itemText(2), kSQLite);
    QVERIFY(shown(w->popupTYPE) && shown(w->edtDescription));
    QVERIFY(!shown(w->edtType));
    for (QWidget* c : std::initializer_list<QWidget*>{w->edtIPAddress, w->bbFile, w->edtPort, w->edtDBName,
                                                      w->edtUserName, w->edtPassword})
        QVERIFY(!shown(c));
    QVERIFY(f.fields().join("").isEmpty());
    QCOMPARE(w->edtPassword->echoMode(), QLineEdit::Password);
    // Design places, by the window's coordinates.
    auto place = [w](QWidget* c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
    QCOMPARE(place(w->popupTYPE), QRect(101, 41, 205, 20));
    QCOMPARE(place(w->edtPassword), QRect(101, 234, 205, 22));
    QCOMPARE(place(w->bbFile), QRect(275, 104, 31, 22));
    QCOMPARE(place(w->lstServers), QRect(340, 41, 434, 223));
    QCOMPARE(place(w->pilDelete), QRect(564, 283, 100, 18));
    QCOMPARE(place(w->btnClose), QRect(694, 283, 80, 20));
    QVERIFY(f.box.dialogs.entries.isEmpty());
}

void TestServersWindow::typeToLayout_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("hostCaption"); // empty: the host row is hidden
    QTest::addColumn<bool>("hostEnabled");
    QTest::addColumn<bool>("fileButton");
    // The connection rows are the port, DB name, user name and password rows, each with its
    // caption, all shown or hidden together.
    QTest::addColumn<bool>("connectionRows"); // port, DB name, user name, password
    QTest::newRow("Oracle 9i/10g/11g") << kOracle << "Host" << true << false << true;
    QTest::newRow("SQLite") << kSQLite << "File" << false << true << false;
    // The five other types hide both the host row and the connection rows. Their hostEnabled value
    // is never checked, because the host row is hidden.
    for (const char* other : {"Oracle 8i", "PostgreSQL", "Other SQL", "SQL Server", "MySQL"})
        QTest::newRow(other) << QString(other) << QString() << true << false << false;
}

void TestServersWindow::typeToLayout() {
    QFETCH(QString, type);
    QFETCH(QString, hostCaption);
    QFETCH(bool, hostEnabled);
    QFETCH(bool, fileButton);
    QFETCH(bool, connectionRows);
    Fixture f;
    wServers* w = f.open();
    // From each of the two kinds with fields, so that every row is hidden again when it should be.
    for (const QString& before : {kOracle, kSQLite}) {
        f.chooseType(before);
        // Choosing a type copies its popup text into edtType, the text that Write later checks.
        f.chooseType(type);
        QCOMPARE(w->edtType->text(), type);
        QCOMPARE(shown(w->sttIPAddress), !hostCaption.isEmpty());
        QCOMPARE(shown(w->edtIPAddress), !hostCaption.isEmpty());
        if (!hostCaption.isEmpty()) {
            QCOMPARE(w->sttIPAddress->text(), hostCaption);
            // The SQLite host field is disabled: its path arrives only through the File button.
            QCOMPARE(w->edtIPAddress->isEnabled(), hostEnabled);
        }
        QCOMPARE(shown(w->bbFile), fileButton);
        for (QWidget* c :
             std::initializer_list<QWidget*>{w->sttPort, w->edtPort, w->sttDBName, w->edtDBName, w->sttUser,
                                             w->edtUserName, w->sttPassword, w->edtPassword})
            QCOMPARE(shown(c), connectionRows);
        QVERIFY(shown(w->edtDescription) && shown(w->popupTYPE));
    }
}

void TestServersWindow::write_data() {
    QTest::addColumn<QString>("type");      // empty: none chosen
    QTest::addColumn<QStringList>("typed"); // description, host, port, DB name, user name, password
    QTest::addColumn<QString>("file");      // chosen with the File button
    QTest::addColumn<QString>("message");   // empty: stored
    QTest::addColumn<QString>("stored");    // the record read back, password from the keyring
    // Six empty entries, in the order of the typed column.
    const QStringList none{"", "", "", "", "", ""};
    // The checks run in a fixed order. The description comes first, so an empty description
    // reports kNoDescription even with every other field filled, and even with no type chosen.
    QTest::newRow("empty description")
        << kOracle << QStringList{"", "h", "1", "D", "u", "p"} << "" << wServers::kNoDescription << "";
    QTest::newRow("empty description, no type") << "" << none << "" << wServers::kNoDescription << "";
    // With a description but no type, the type check comes next.
    QTest::newRow("no type") << "" << QStringList{"PROD", "", "", "", "", ""} << "" << wServers::kNoType
                             << "";
    QTest::newRow("SQLite without a file")
        << kSQLite << QStringList{"LOCAL", "", "", "", "", ""} << "" << wServers::kNoHost << "";
    QTest::newRow("Oracle without host")
        << kOracle << QStringList{"PROD", "", "1521", "ORCL", "scott", "tiger"} << "" << wServers::kNoHost
        << "";
    // Every type needs a host, even one whose layout hides the host field, so a bare MySQL server
    // is refused with kNoHost.
    QTest::newRow("other product: host hidden and empty")
        << "MySQL" << QStringList{"MY", "", "", "", "", ""} << "" << wServers::kNoHost << "";
    QTest::newRow("Oracle complete") << kOracle << QStringList{"PROD", "db.example.org", "1521",
                                                               "ORCL", "scott",          "tiger"}
                                     << ""
                                     << ""
                                     << "PROD|Oracle 9i/10g/11g|db.example.org|1521|ORCL|scott|tiger|";
    // Capitals and blanks in a chosen path are stored exactly as chosen.
    QTest::newRow("SQLite file with capitals and blanks")
        << kSQLite << QStringList{"LOCAL", "", "", "", "", ""} << "/tmp/My Data/Shop DB.sqlite"
        << ""
        << "LOCAL|SQLite|/tmp/My Data/Shop DB.sqlite|||||";
    // The host field's typing limit does not bind a path that the window itself places there, so
    // the whole path is stored.
    QTest::newRow("SQLite path longer than the host field's limit")
        << kSQLite << QStringList{"LONG", "", "", "", "", ""}
        << "/home/someone/Documents/Databases/Archive 2010/inventory.sqlite"
        << ""
        << "LONG|SQLite|/home/someone/Documents/Databases/Archive 2010/inventory.sqlite|||||";
    QTest::newRow("quotes in the name and password")
        << kOracle << QStringList{"O'BRIEN \"TEST\"", "h", "1521", "D", "u", "p'w\"d"} << ""
        << ""
        << "O'BRIEN \"TEST\"|Oracle 9i/10g/11g|h|1521|D|u|p'w\"d|";
    // Blanks alone count as a description: nothing is trimmed, either here or around " A B ".
    QTest::newRow("name of blanks is stored as typed")
        << kSQLite << QStringList{"   ", "", "", "", "", ""} << "/tmp/a.db"
        << ""
        << "   |SQLite|/tmp/a.db|||||";
    QTest::newRow("blanks around a name kept")
        << kSQLite << QStringList{" A B ", "", "", "", "", ""} << "/tmp/a.db"
        << ""
        << " A B |SQLite|/tmp/a.db|||||";
    QTest::newRow("letters beyond ASCII")
        << kOracle << QStringList{"MÜNCHEN ÆØÅ 東京", "höst", "1521", "DÄTA", "jörg", "pässwörd"} << ""
        << ""
        << "MÜNCHEN ÆØÅ 東京|Oracle 9i/10g/11g|höst|1521|DÄTA|jörg|pässwörd|";
    // The port is stored as text and not checked to be a number.
    QTest::newRow("port that is not a number is kept")
        << kOracle << QStringList{"PROD", "h", "ABC", "D", "u", "p"} << ""
        << ""
        << "PROD|Oracle 9i/10g/11g|h|ABC|D|u|p|";
    // 41 characters pass the description's limit of 40, so the field is left empty and Write
    // reports kNoDescription. The six-digit port passes its limit of 5 in the same way.
    QTest::newRow("over-long typing refused")
        << kOracle << QStringList{QString(41, 'N'), "h", "123456", "D", "u", QString(41, 'p')} << ""
        << wServers::kNoDescription << "";
}

void TestServersWindow::write() {
    QFETCH(QString, type);
    QFETCH(QStringList, typed);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    Fixture f;
    wServers* w = f.open();
    if (!type.isEmpty())
        f.chooseType(type);
    const QList<QLineEdit*> fields{w->edtDescription, w->edtIPAddress, w->edtPort,
                                   w->edtDBName,      w->edtUserName,  w->edtPassword};
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i]->isEnabled())
            Fixture::type(fields[i], typed[i]);
    if (!file.isEmpty())
        f.chooseFile(file);
    f.press(w->pilWrite);
    if (message.isEmpty()) {
        QCOMPARE(f.box.dialogs.messages(), QStringList());
        // The record is looked up by the description, since the name is the key. No field was left
        // through focus-out, so it is stored as typed, with no change of case.
        QCOMPARE(storedServer(typed[0]), stored);
        QCOMPARE(w->lstServers->ListCount(), 1);
        // A successful Write empties all seven fields, the type field included.
        QVERIFY(f.fields().join("").isEmpty());
    } else {
        QCOMPARE(f.box.dialogs.messages(), QStringList{message});
        QCOMPARE(f.box.dialogs.entries.first().heading, QString("INFORMATION:"));
        QCOMPARE(storedServerCount(), 0);
        // Nothing was emptied: the user can complete the fields.
        QCOMPARE(w->edtType->text(), type);
    }
}

void TestServersWindow::caseRulesOnLeavingAField_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // Description, DB name and port are upper-cased, and the host is lower-cased. User name,
    // password and a SQLite path keep their case.
    QTest::newRow("description upper-cased") << kOracle << "edtDescription"
                                             << "prod db"
                                             << "PROD DB";
    QTest::newRow("description beyond ASCII") << kOracle << "edtDescription"
                                              << "münchen"
                                              << "MÜNCHEN";
    QTest::newRow("DB name upper-cased") << kOracle << "edtDBName"
                                         << "orcl"
                                         << "ORCL";
    QTest::newRow("port upper-cased") << kOracle << "edtPort"
                                      << "15a"
                                      << "15A";
    QTest::newRow("host lower-cased") << kOracle << "edtIPAddress"
                                      << "DB.Example.ORG"
                                      << "db.example.org";
    QTest::newRow("user name kept") << kOracle << "edtUserName"
                                    << "Scott"
                                    << "Scott";
    QTest::newRow("password kept") << kOracle << "edtPassword"
                                   << "TiGeR"
                                   << "TiGeR";
    QTest::newRow("SQLite description upper-cased") << kSQLite << "edtDescription"
                                                    << "local"
                                                    << "LOCAL";
    QTest::newRow("SQLite file path kept") << kSQLite << "edtIPAddress"
                                           << "/Data/My DB.sqlite"
                                           << "/Data/My DB.sqlite";
}

void TestServersWindow::caseRulesOnLeavingAField() {
    QFETCH(QString, type);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    Fixture f;
    wServers* w = f.open();
    f.chooseType(type);
    auto* edit = w->findChild<QLineEdit*>(field);
    // The SQLite file field takes no typing; a path that reaches it as an edit is kept all the same.
    edit->setText(typed);
    // setText clears QLineEdit's modified flag, and the case rules apply only to text marked as
    // edited, so the flag is set again here to stand for typing.
    edit->setModified(true);
    // The window going to the back, or a popup opening, does not take the focus from the field.
    Fixture::leave(edit, Qt::ActiveWindowFocusReason);
    Fixture::leave(edit, Qt::PopupFocusReason);
    QCOMPARE(edit->text(), typed);
    Fixture::leave(edit);
    QCOMPARE(edit->text(), after);
}

void TestServersWindow::textSetByTheWindowKeepsItsCase() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
        {"mixed", kOracle, {"Host.Example", "1521", "orcl", "u", "p"}});
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord({"FILE", kSQLite, {"/Data/A.db", "", "", "", ""}});
    wServers* w = f.open();
    f.select("mixed");
    for (QLineEdit* edit : {w->edtDescription, w->edtIPAddress, w->edtDBName})
        Fixture::leave(edit);
    QCOMPARE(f.fields(), QStringList({"mixed", kOracle, "Host.Example", "1521", "orcl", "u", "p"}));
    // Switching a loaded SQLite path to the Oracle layout leaves it as it is until the user edits it.
    f.select("FILE");
    f.chooseType(kOracle);
    // The Oracle layout enables the host field, but the path it holds is still unedited text, so
    // leaving the field keeps its case.
    QVERIFY(w->edtIPAddress->isEnabled());
    Fixture::leave(w->edtIPAddress);
    QCOMPARE(w->edtIPAddress->text(), QString("/Data/A.db"));
}

void TestServersWindow::typingLimitsBindTypingOnly() {
    Fixture f;
    wServers* w = f.open();
    f.chooseType(kOracle);
    QTest::keyClicks(w->edtDescription, QString(45, 'x'));
    // Typing stops at the limit: 45 keys leave 40 characters in the description, and "1521999"
    // leaves "15219" in the port field, whose limit is 5.
    QCOMPARE(w->edtDescription->text().size(), 40);
    QTest::keyClicks(w->edtPort, "1521999");
    QCOMPARE(w->edtPort->text(), QString("15219"));
    // A paste that would pass the limit is refused whole.
    Fixture::type(w->edtDBName, QString(41, 'd'));
    QCOMPARE(w->edtDBName->text(), QString());
    // Text the window sets is placed whole.
    f.chooseType(kSQLite);
    // An 82-character path, well past the host field's limit, is still placed whole because the
    // window sets it.
    const QString longPath = "/" + QString(80, 'p') + "/db.sqlite";
    f.chooseFile(longPath);
    QCOMPARE(w->edtIPAddress->text(), longPath);
}

void TestServersWindow::selectingLoadsServerAndItsLayout() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
        {"PROD", kOracle, {"db", "1521", "ORCL", "scott", "tiger"}});
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
        {"LOCAL", kSQLite, {"/data/Shop.db", "", "", "", ""}});
    wServers* w = f.open();
    // The list is ordered by name, so LOCAL comes before PROD even though PROD was stored first.
    // Opening selects no row.
    QCOMPARE(f.listRows(), QStringList({"LOCAL|SQLite|/data/Shop.db|", "PROD|Oracle 9i/10g/11g|db|1521"}));
    QCOMPARE(w->lstServers->ListIndex(), -1);
    f.select("PROD");
    // Selecting a row loads all seven fields, the password included, and sets the popup and the
    // layout to the stored type.
    QCOMPARE(f.fields(), QStringList({"PROD", kOracle, "db", "1521", "ORCL", "scott", "tiger"}));
    QCOMPARE(w->popupTYPE->currentText(), kOracle);
    QVERIFY(shown(w->edtPassword) && w->edtIPAddress->isEnabled());
    f.select("LOCAL");
    QCOMPARE(f.fields(), QStringList({"LOCAL", kSQLite, "/data/Shop.db", "", "", "", ""}));
    QCOMPARE(w->popupTYPE->currentText(), kSQLite);
    QVERIFY(shown(w->bbFile) && !w->edtIPAddress->isEnabled() && !shown(w->edtPassword));
    QCOMPARE(w->sttIPAddress->text(), QString("File"));
    // No selection: six fields empty, the type and layout stay.
    w->lstServers->setListIndex(-1);
    // Without a selection, the six fields other than the type are emptied, while the type text and
    // its layout stay.
    QCOMPARE(f.fields(), QStringList({"", kSQLite, "", "", "", "", ""}));
    QVERIFY(shown(w->bbFile));
    QVERIFY(f.box.dialogs.entries.isEmpty());
}

void TestServersWindow::unknownStoredTypeKeepsPopupAndLayout() {
    Fixture f;
    // A type the popup does not offer, stored with a host and port.
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord({"OLD", "DB2", {"legacy", "50000", "", "", ""}});
    wServers* w = f.open();
    f.chooseType(kSQLite);
    f.select("OLD");
    QCOMPARE(w->edtType->text(), QString("DB2"));
    // The type field takes the stored text, while the popup and its layout keep the earlier SQLite
    // choice.
    QCOMPARE(w->popupTYPE->currentText(), kSQLite);
    QVERIFY(shown(w->bbFile));
    f.press(w->pilWrite);
    // Write checks the type field rather than the popup, so the unknown type is stored again along
    // with the loaded host and port.
    QCOMPARE(storedServer("OLD"), QString("OLD|DB2|legacy|50000||||"));
}

void TestServersWindow::writeReplacesByNameAndEmptiesType() {
    Fixture f;
    wServers* w = f.open();
    f.chooseType(kOracle);
    for (auto [field, text] :
         {std::pair{w->edtDescription, "PROD"}, {w->edtIPAddress, "h1"}, {w->edtPassword, "first"}})
        Fixture::type(field, text);
    f.press(w->pilWrite);
    // The popup still shows the type, but the type field was emptied with the others.
    QCOMPARE(w->popupTYPE->currentText(), kOracle);
    QVERIFY(shown(w->edtPassword));
    // Write emptied the type field too, although the popup still shows the type and its layout.
    QCOMPARE(w->edtType->text(), QString());
    Fixture::type(w->edtDescription, "PROD");
    Fixture::type(w->edtIPAddress, "h2");
    f.press(w->pilWrite);
    // Without a new choice the type field is still empty, so the second Write is refused.
    QCOMPARE(f.box.dialogs.messages(), QStringList{wServers::kNoType});
    f.box.dialogs.clear();
    // Choosing the type again refills the type field.
    f.chooseType(kOracle);
    Fixture::type(w->edtPassword, "second");
    f.press(w->pilWrite);
    QVERIFY(f.box.dialogs.entries.isEmpty());
    // The same name replaces the stored server: one row is left, carrying the new host. Port, DB
    // name and user name were emptied by the first Write, so the record keeps only h2 and the new
    // password.
    QCOMPARE(f.listRows(), QStringList{"PROD|Oracle 9i/10g/11g|h2|"});
    QCOMPARE(storedServer("PROD"), QString("PROD|Oracle 9i/10g/11g|h2||||second|"));
}

// Names are exact keys: writing "prod" beside "PROD" stores a second server with its own password.
void TestServersWindow::nameInAnotherLetterCaseIsAnotherServer() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord({"PROD", kOracle, {"h", "1521", "D", "u", "upper"}});
    wServers* w = f.open();
    f.chooseType(kOracle);
    Fixture::type(w->edtDescription, "prod");
    Fixture::type(w->edtIPAddress, "other");
    Fixture::type(w->edtPassword, "lower");
    f.press(w->pilWrite);
    QCOMPARE(f.listRows(), QStringList({"PROD|Oracle 9i/10g/11g|h|1521", "prod|Oracle 9i/10g/11g|other|"}));
    QCOMPARE(storedServer("PROD"), QString("PROD|Oracle 9i/10g/11g|h|1521|D|u|upper|"));
    QCOMPARE(storedServer("prod"), QString("prod|Oracle 9i/10g/11g|other||||lower|"));
}

// The description is the server's name: Write under a new one stores a second server and keeps
// the first, which the user then deletes to finish a rename. The password goes with the new name.
void TestServersWindow::renameIsAWriteUnderTheNewNameThenADelete() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
        {"PROD", kOracle, {"db", "1521", "ORCL", "scott", "tiger"}});
    wServers* w = f.open();
    f.select("PROD");
    Fixture::type(w->edtDescription, "live");
    // The typed description counts as an edit, so leaving it upper-cases "live" to "LIVE", and
    // LIVE is the name that Write then stores.
    Fixture::leave(w->edtDescription);
    f.press(w->pilWrite);
    QCOMPARE(f.listRows(), QStringList({"LIVE|Oracle 9i/10g/11g|db|1521", "PROD|Oracle 9i/10g/11g|db|1521"}));
    // The old server is kept unchanged beside the new one until it is deleted.
    QCOMPARE(storedServer("PROD"), QString("PROD|Oracle 9i/10g/11g|db|1521|ORCL|scott|tiger|"));
    f.select("PROD");
    f.press(w->pilDelete);
    QCOMPARE(f.listRows(), QStringList{"LIVE|Oracle 9i/10g/11g|db|1521"});
    QCOMPARE(storedServer("LIVE"), QString("LIVE|Oracle 9i/10g/11g|db|1521|ORCL|scott|tiger|"));
    // The qualified call uses MemoryCredentialStore's own readPassword, not any override in
    // CountingKeyring. It shows that deleting PROD removed its keyring password while LIVE kept a
    // copy.
    QCOMPARE(f.keyring.MemoryCredentialStore::readPassword("PROD").value(), QString());
    QVERIFY(f.box.dialogs.entries.isEmpty());
}

void TestServersWindow::hiddenFieldsAreWrittenToo() {
    Fixture f;
    wServers* w = f.open();
    f.chooseType(kOracle);
    Fixture::type(w->edtDescription, "PG");
    Fixture::type(w->edtIPAddress, "pg.host");
    Fixture::type(w->edtPort, "5432");
    // The host and port typed under the Oracle layout stay in their fields when the new type hides
    // them.
    f.chooseType("PostgreSQL");
    QVERIFY(!shown(w->edtIPAddress));
    f.press(w->pilWrite);
    // Hidden fields are written with the rest, so the record keeps pg.host and 5432.
    QCOMPARE(storedServer("PG"), QString("PG|PostgreSQL|pg.host|5432||||"));
}

void TestServersWindow::clearKeepsTypeAndSelection() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
        {"PROD", kOracle, {"db", "1521", "ORCL", "scott", "tiger"}});
    wServers* w = f.open();
    f.select("PROD");
    f.press(w->pilClear);
    // Clear empties six fields. The type text, the popup choice and the list selection, row 0, all
    // stay.
    QCOMPARE(f.fields(), QStringList({"", kOracle, "", "", "", "", ""}));
    QCOMPARE(w->lstServers->ListIndex(), 0);
    QCOMPARE(w->popupTYPE->currentText(), kOracle);
}

void TestServersWindow::deleteRemovesServerAndPassword() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord({"A", kSQLite, {"/a", "", "", "", "pa"}});
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord({"B", kSQLite, {"/b", "", "", "", "pb"}});
    wServers* w = f.open();
    f.select("A");
    f.press(w->pilDelete);
    QCOMPARE(f.listRows(), QStringList{"B|SQLite|/b|"});
    // After Delete no row is selected and every field is empty.
    QCOMPARE(w->lstServers->ListIndex(), -1);
    QVERIFY(f.fields().join("").isEmpty());
    QCOMPARE(storedServer("A"), QString());
    QCOMPARE(f.keyring.MemoryCredentialStore::readPassword("A").value(), QString());
    // Only the deleted server's password leaves the keyring; B keeps "pb".
    QCOMPARE(f.keyring.MemoryCredentialStore::readPassword("B").value(), QString("pb"));
    QVERIFY(f.box.dialogs.entries.isEmpty());
}

void TestServersWindow::deleteWithoutSelectionOnlyRebuilds() {
    Fixture f;
    f.openMainWindow();
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord({"A", kSQLite, {"/a", "", "", "", ""}});
    wServers* w = f.open();
    f.chooseType(kOracle);
    Fixture::type(w->edtDescription, "TYPED");
    // With no row selected, Delete removes nothing. It empties the fields and rebuilds the list
    // and the main window's popup, and raises no message.
    f.press(w->pilDelete);
    QCOMPARE(f.listRows(), QStringList{"A|SQLite|/a|"});
    QVERIFY(f.fields().join("").isEmpty());
    QCOMPARE(f.mainPopup(), QStringList{"A"});
}

void TestServersWindow::listReadsNoPassword() {
    Fixture f;
    f.openMainWindow();
    for (const char* name : {"A", "B", "C"})
        mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
            {name, kOracle, {"h", "1521", "", "", "secret"}});
    // The count is reset after seeding, so that only reads made by the window are counted.
    f.keyring.reads = 0;
    wServers* w = f.open();
    f.chooseType(kSQLite);
    Fixture::type(w->edtDescription, "D");
    f.chooseFile("/d");
    f.press(w->pilWrite);
    QCOMPARE(f.mainPopup(), QStringList({"A", "B", "C", "D"}));
    QVERIFY(!f.listRows().join("").contains("secret"));
    // Listing, Write and refilling the main popup read no password from the keyring.
    QCOMPARE(f.keyring.reads, 0);
    // Loading one server reads its password, and only its; a SQLite server has none to read.
    f.select("B");
    QCOMPARE(f.keyring.reads, 1);
    f.select("D");
    // D is a SQLite server, whose layout has no password, so selecting it reads nothing more.
    QCOMPARE(f.keyring.reads, 1);
}

void TestServersWindow::noKeyringKeepsPasswordForTheRun() {
    Fixture f;
    // The keyring stays unreachable for as long as dead is in scope, that is, for the whole test.
    testsupport::DeadKeyring dead;
    wServers* w = f.open();
    for (const char* name : {"ONE", "TWO"}) {
        f.chooseType(kOracle);
        Fixture::type(w->edtDescription, name);
        Fixture::type(w->edtIPAddress, "h");
        Fixture::type(w->edtPassword, QString("pw-") + name);
        f.press(w->pilWrite);
    }
    // The missing keyring is reported only once, although two Writes store a password.
    QCOMPARE(f.box.dialogs.messages(), QStringList{mStoredPasswords::kNoKeyringMessage});
    QCOMPARE(f.listRows().size(), 2);
    f.select("TWO");
    // The password written while no keyring is reachable is held for the run, so reloading TWO
    // shows it.
    QCOMPARE(w->edtPassword->text(), QString("pw-TWO"));
}

// A password that the local store's column keeps, the keyring out of reach: the server chosen and
// written again (its host changed) keeps it there, its only copy, as the program says it does.
void TestServersWindow::writeKeepsAPasswordTheKeyringHasNotTaken() {
    Fixture f;
    {
        // The record is written straight into the local cache file, password column included, to
        // stand for a password that only this store holds.
        platform::SqliteDatabase db(f.box.dataFile("Vemo_LocalCache.r10"));
        QVERIFY(db.connect());
        QVERIFY(db.execute("INSERT INTO csh_set_main (set_name, set_type, set_host, set_password) VALUES "
                           "('PROD', 'Oracle 9i/10g/11g', 'old', 'tiger')"));
    }
    // The keyring becomes unreachable only after the record is in place, so the window finds the
    // password nowhere but the store.
    testsupport::DeadKeyring dead;
    wServers* w = f.open();
    f.select("PROD");
    QCOMPARE(w->edtPassword->text(), QString("tiger"));
    Fixture::type(w->edtIPAddress, "new");
    f.press(w->pilWrite);
    const auto stored = mCodeBaseSQL_Cache::SQL_f_Cache_FetchSettingsRecord("PROD");
    QVERIFY(stored);
    QCOMPARE(stored->idxText(3), QString("new"));
    // Field 3 is the host and field 7 the password, in the order storedServer reads. The new host
    // was written and the stored password kept.
    QCOMPARE(stored->idxText(7), QString("tiger"));
    // That the password stays in the store was said once, when the window listed the servers.
    QCOMPARE(f.box.dialogs.messages(), QStringList());
}

void TestServersWindow::writeDuringAPasswordReadLosesNothing_data() {
    QTest::addColumn<platform::KeyringAnswer>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("read in the end") << platform::KeyringAnswer::Done << "tiger" << QStringList();
    QTest::newRow("keyring fails") << platform::KeyringAnswer::Unreachable << ""
                                   << QStringList{mStoredPasswords::fNotReadMessage(
                                          "PROD", platform::KeyringAnswer::Unreachable)};
    QTest::newRow("keyring refuses") << platform::KeyringAnswer::Refused << ""
                                     << QStringList{mStoredPasswords::fNotReadMessage(
                                            "PROD", platform::KeyringAnswer::Refused)};
}

// A stored server chosen while the keyring is slow to give its password: the password field takes
// no typing until the read has ended, and a Write pressed meanwhile writes once it has. A password
// that could not be read is said once and never replaced by the empty field.
void TestServersWindow::writeDuringAPasswordReadLosesNothing() {
    QFETCH(platform::KeyringAnswer, answer);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    Fixture f;
    // A keyring that answers a password read late, with the given ending.
    testsupport::LateKeyring late(300, answer);
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
        {"PROD", kOracle, {"db", "1521", "ORCL", "scott", "tiger"}});
    wServers* w = f.open();
    f.select("PROD");
    // Right after the selection the read is still under way.
    QVERIFY(late.waiting);
    // The fields the record holds show at once; the password is still being read.
    QCOMPARE(f.fields(), QStringList({"PROD", kOracle, "db", "1521", "ORCL", "scott", ""}));
    QTest::keyClicks(w->edtPassword, "lion");
    // Keys typed into the password field during the read are not taken.
    QCOMPARE(w->edtPassword->text(), QString());
    Fixture::type(w->edtUserName, "SCOTT2");
    f.press(w->pilWrite);
    // QTRY_ waits while the event loop runs, so the late answer and the delayed Write can both
    // complete.
    QTRY_VERIFY(!late.waiting);
    // The Write has been carried out with the user's change, the keyring's password kept.
    QTRY_COMPARE(mCodeBaseSQL_Cache::SQL_f_Cache_FetchSettingsRecord("PROD")->idxText(6), QString("SCOTT2"));
    // In every ending the keyring still holds "tiger". A failed read was not turned into an empty
    // password by the Write.
    QCOMPARE(late.readPassword("PROD").value(), QString("tiger"));
    QCOMPARE(f.box.dialogs.messages(), messages);
    // Once read, the password field takes typing again.
    f.select("PROD");
    QTRY_VERIFY(!late.waiting);
    // Selecting again reads the password once more: "tiger" when the keyring answers, an empty
    // field when it fails or refuses, and in each case the field takes typing again.
    QCOMPARE(w->edtPassword->text(), shown);
    QVERIFY(!w->edtPassword->isReadOnly());
    QTest::keyClicks(w->edtPassword, "x");
    QCOMPARE(w->edtPassword->text(), shown + "x");
}

void TestServersWindow::mainPopupFollowsEveryChange() {
    Fixture f;
    f.openMainWindow();
    wServers* w = f.open();
    QCOMPARE(f.mainPopup(), QStringList());
    for (const char* name : {"ZED", "ALPHA"}) {
        f.chooseType(kSQLite);
        Fixture::type(w->edtDescription, name);
        f.chooseFile("/tmp/x.db");
        f.press(w->pilWrite);
        // The regular expression cuts each row at its first "|", leaving the names, so the main
        // popup must list the same names in the list's order after every Write.
        QCOMPARE(f.mainPopup(), f.listRows().replaceInStrings(QRegularExpression("\\|.*"), ""));
    }
    // Names are ordered, so ALPHA comes before ZED although ZED was written first.
    QCOMPARE(f.mainPopup(), QStringList({"ALPHA", "ZED"}));
    // After the refill no server is chosen in the main popup.
    QCOMPARE(ui(f.main).popupSERVER()->currentIndex(), -1);
    f.select("ZED");
    f.press(w->pilDelete);
    QCOMPARE(f.mainPopup(), QStringList{"ALPHA"});
}

void TestServersWindow::deletingServerOfOpenSessionKeepsSession() {
    Fixture f;
    // A real database file with one table, so that a connection can be opened and its tables
    // listed.
    const QString file = f.box.dataFile("Shop DB.sqlite");
    {
        platform::SqliteDatabase db(file);
        QVERIFY(db.createDatabaseFile());
        QVERIFY(db.execute("CREATE TABLE items (id INTEGER)"));
    }
    f.openMainWindow();
    wServers* w = f.open();
    f.chooseType(kSQLite);
    Fixture::type(w->edtDescription, "SHOP");
    f.chooseFile(file);
    f.press(w->pilWrite);

    f.main->sListSelected("SQLite", "Database Overview", 1);
    ui(f.main).popupSERVER()->setCurrentIndex(ui(f.main).popupSERVER()->findText("SHOP"));
    testsupport::press(ui(f.main).pilConnect());
    testsupport::waitForWork();
    // The main window connected to the stored SHOP server and shows its file path.
    QVERIFY(!f.main->lampIsRed());
    QCOMPARE(ui(f.main).edtIPAddress()->text(), file);

    f.select("SHOP");
    // Deleting the server of the open session removes it from the main popup, while the session
    // stays connected and keeps its file path and its one listed table.
    f.press(w->pilDelete);
    QCOMPARE(f.mainPopup(), QStringList());
    QVERIFY(!f.main->lampIsRed());
    QVERIFY(mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
    QCOMPARE(ui(f.main).edtIPAddress()->text(), file);
    QCOMPARE(ui(f.main).lstTables2()->ListCount(), 1);
}

void TestServersWindow::toolbarShowsOneWindow() {
    Fixture f;
    f.openMainWindow();
    ui(f.main).tbMain1()->tooServers->trigger();
    QPointer<wServers> first = wServers::existing();
    QVERIFY(first && first->isVisible());
    // The toolbar opens the window as a child of the main window.
    QCOMPARE(first->parentWidget(), f.main.data());
    first->hide();
    ui(f.main).tbMain1()->tooServers->trigger();
    // A hidden window is shown again rather than built anew.
    QCOMPARE(wServers::existing(), first.data());
    QVERIFY(first->isVisible());
    first->close();
    // Closing destroys the window, which the QPointer shows by turning null, so the next trigger
    // makes a new one.
    QTRY_VERIFY(!first);
    ui(f.main).tbMain1()->tooServers->trigger();
    QVERIFY(wServers::existing());
    // Handing the new window to the Fixture lets its destructor delete it.
    f.w = wServers::existing();
}

VEMO_TEST_MAIN(TestServersWindow)
#include "tst_serverswindow.moc"
