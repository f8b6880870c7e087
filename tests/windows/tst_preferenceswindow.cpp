// The Preferences window: the boxes read from and saved to the general preferences, Cancel, and
// Delete Preferences in a temporary data folder, its message and its failures.
#include "FullDisk.h"
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mGeneralSettings.h"
#include "platform/AppFolders.h"
#include "windows/wGeneralSettings.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>

namespace {
// Tests the Preferences window, wGeneralSettings, against the four general preferences that
// mGeneralSettings keeps as texts; the rows show that only "true", in any letter case, checks a
// box, and that Save writes TRUE or FALSE. Each test builds a Fixture, whose sandbox gives a
// temporary data folder and records dialogs, then opens the window through instance(); a QPointer
// follows it so a test can wait for Save, Cancel or Delete Preferences to delete the window.
// kGeneral and kScreen name the two files Delete Preferences is expected to remove, while other
// files, such as the local cache, stay.
const QString kGeneral = QStringLiteral("Vemo_GeneralSettings.r10");
const QString kScreen = QStringLiteral("Vemo_ScreenSettings.r10");

struct Fixture {
    testsupport::Sandbox box;
    QPointer<wGeneralSettings> w;

    // Clears the delete flag so one test's Delete Preferences does not carry into the next; App()
    // may be null, hence the check.
    Fixture() {
        if (Vemo* app = App())
            app->SETpPrefsDelete(false);
    }
    // The QPointer is null once the window has deleted itself, so this never deletes twice, and
    // deleting null does nothing.
    ~Fixture() { delete w; }
    wGeneralSettings* open() {
        w = wGeneralSettings::instance();
        return w;
    }
    // Order: update at startup, speech, screen effects, two-colour grid, the same as in
    // preferences() and sSavePrefs.
    QList<bool> boxes() const {
        return {w->chkUpdateStartup->isChecked(), w->chkUseSpeech->isChecked(),
                w->chkUseScreenEffects->isChecked(), w->chk2ColourGrid->isChecked()};
    }
    // on must hold at least four values, one per box in the order above.
    void setBoxes(const QList<bool>& on) {
        const QList<QCheckBox*> all{w->chkUpdateStartup, w->chkUseSpeech, w->chkUseScreenEffects,
                                    w->chk2ColourGrid};
        for (int i = 0; i < all.size(); ++i)
            all[i]->setChecked(on[i]);
    }
    // The general file is written with the fresh-file values; the screen file is written directly
    // with one setting.
    void writeBothFiles() const {
        mGeneralSettings::sSavePrefs({"TRUE", "TRUE", "", ""});
        box.writeDataFile(kScreen, "<pWinHeight>625</pWinHeight>\n");
    }
};

// The values in memory, not the file, in the box order.
QStringList preferences() {
    return {mGeneralSettings::GETpUpdateAtStartup(), mGeneralSettings::GETpUseSpeech(),
            mGeneralSettings::GETpUseScreenEffects(), mGeneralSettings::GETp2ColourGrid()};
}
} // namespace

class TestPreferencesWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void opensWithDesign();
    void boxesShowPreferences_data();
    void boxesShowPreferences();
    void saveWritesTrueAndFalse_data();
    void saveWritesTrueAndFalse();
    void cancelKeepsPreferences();
    void deleteRemovesBothFilesFromDataFolder();
    void deleteWithFilesMissingGivesSameMessage();
    void deleteInProgramFolder();
    void deletedMessageSaysHowToRemove_data();
    void deletedMessageSaysHowToRemove();
    void failedDeleteIsReported();
    void failedSaveIsReported();
    void saveOnAFullDiskIsReported();
};

void TestPreferencesWindow::opensWithDesign() {
    Fixture f;
    wGeneralSettings* w = f.open();
    QCOMPARE(w->windowTitle(), QString("Preferences"));
    QCOMPARE(w->size(), QSize(522, 347));
    // The title bar offers no close button.
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    auto place = [w](QWidget* c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
    QCOMPARE(place(w->chkUpdateStartup), QRect(108, 157, 211, 20));
    QCOMPARE(place(w->chk2ColourGrid), QRect(108, 253, 211, 20));
    QCOMPARE(place(w->btnDelPrefs), QRect(20, 307, 160, 20));
    QCOMPARE(place(w->btnSave), QRect(422, 307, 80, 20));
    QCOMPARE(w->chkUseScreenEffects->text(), QString("Use ScreenEffects"));
}

void TestPreferencesWindow::boxesShowPreferences_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QList<bool>>("boxes");
    QTest::newRow("fresh file") << QStringList{"TRUE", "TRUE", "", ""}
                                << QList<bool>{true, true, false, false};
    QTest::newRow("all TRUE") << QStringList{"TRUE", "TRUE", "TRUE", "TRUE"}
                              << QList<bool>{true, true, true, true};
    QTest::newRow("all FALSE") << QStringList{"FALSE", "FALSE", "FALSE", "FALSE"}
                               << QList<bool>{false, false, false, false};
    // "yes" and "1" read as unchecked while lowercase "true" reads as checked.
    QTest::newRow("other texts") << QStringList{"yes", "1", "true", "FALSE"}
                                 << QList<bool>{false, false, true, false};
}

void TestPreferencesWindow::boxesShowPreferences() {
    QFETCH(QStringList, values);
    QFETCH(QList<bool>, boxes);
    Fixture f;
    // The values are saved before the window opens, so it reads them when built.
    mGeneralSettings::sSavePrefs({values[0], values[1], values[2], values[3]});
    f.open();
    QCOMPARE(f.boxes(), boxes);
}

void TestPreferencesWindow::saveWritesTrueAndFalse_data() {
    QTest::addColumn<QList<bool>>("boxes");
    QTest::addColumn<QStringList>("values");
    // Empty texts come back as FALSE once saved.
    QTest::newRow("unchanged fresh file")
        << QList<bool>{true, true, false, false} << QStringList{"TRUE", "TRUE", "FALSE", "FALSE"};
    QTest::newRow("all off") << QList<bool>{false, false, false, false}
                             << QStringList{"FALSE", "FALSE", "FALSE", "FALSE"};
    QTest::newRow("all on") << QList<bool>{true, true, true, true}
                            << QStringList{"TRUE", "TRUE", "TRUE", "TRUE"};
    QTest::newRow("mixed") << QList<bool>{false, true, true, false}
                           << QStringList{"FALSE", "TRUE", "TRUE", "FALSE"};
}

void TestPreferencesWindow::saveWritesTrueAndFalse() {
    QFETCH(QList<bool>, boxes);
    QFETCH(QStringList, values);
    Fixture f;
    mGeneralSettings::sSavePrefs({"TRUE", "TRUE", "", ""});
    f.open();
    f.setBoxes(boxes);
    f.w->btnSave->click();
    // QTRY waits for Save to delete the window.
    QTRY_VERIFY(!f.w);
    QCOMPARE(preferences(), values);
    // Resetting and reloading shows the values came from the file, not only from memory.
    mGeneralSettings::sResetAll();
    mGeneralSettings::sLoadPrefs();
    QCOMPARE(preferences(), values);
    QVERIFY(f.box.dialogs.entries.isEmpty());
}

void TestPreferencesWindow::cancelKeepsPreferences() {
    Fixture f;
    mGeneralSettings::sSavePrefs({"TRUE", "FALSE", "TRUE", "FALSE"});
    // The file's bytes before the window opens, compared after Cancel to show it was not
    // rewritten.
    const QByteArray file = f.box.readDataFile(kGeneral);
    f.open();
    f.setBoxes({false, true, false, true});
    f.w->btnCancel->click();
    QTRY_VERIFY(!f.w);
    QCOMPARE(preferences(), QStringList({"TRUE", "FALSE", "TRUE", "FALSE"}));
    QCOMPARE(f.box.readDataFile(kGeneral), file);
    // Reopening shows the stored values, not the box changes Cancel dropped.
    f.open();
    QCOMPARE(f.boxes(), QList<bool>({true, false, true, false}));
}

void TestPreferencesWindow::deleteRemovesBothFilesFromDataFolder() {
    Fixture f;
    f.writeBothFiles();
    // A local cache file must survive Delete Preferences.
    f.box.writeDataFile("Vemo_LocalCache.r10", "store");
    f.open();
    f.w->btnDelPrefs->click();
    QTRY_VERIFY(!f.w);
    QVERIFY(!QFile::exists(f.box.dataFile(kGeneral)));
    QVERIFY(!QFile::exists(f.box.dataFile(kScreen)));
    QCOMPARE(f.box.readDataFile("Vemo_LocalCache.r10"), QByteArray("store"));
    // The flag records that the preferences were deleted.
    QVERIFY(App()->GETpPrefsDelete());
    // The program's folder is not the executable's here, as in an installed copy: the message
    // says what to delete on Linux, and where Vemo's own files are.
    QCOMPARE(
        f.box.dialogs.messages(),
        QStringList{"The Preferences File has been Deleted.  To Remove Vemo Completely, Delete the Files "
                    "that cmake --install Listed in install_manifest.txt\nThen Delete Vemo's Own Files "
                    "(Vemo_*.r10) in:  " +
                    f.box.dataFolder()});
    QCOMPARE(f.box.dialogs.entries.first().heading, QString("INFORMATION:"));
    // The values in memory stay for the rest of the run.
    QCOMPARE(preferences(), QStringList({"TRUE", "TRUE", "", ""}));
}

void TestPreferencesWindow::deleteWithFilesMissingGivesSameMessage() {
    Fixture f;
    f.open();
    f.w->btnDelPrefs->click();
    QTRY_VERIFY(!f.w);
    QCOMPARE(f.box.dialogs.messages().size(), 1);
    // With no files to delete, the message is the one for an installed copy whose files are in the
    // data folder.
    QCOMPARE(f.box.dialogs.messages().first(),
             wGeneralSettings::fDeletedMessage(f.box.dataFolder(), f.box.programFolder(), true));
    QVERIFY(App()->GETpPrefsDelete());
}

void TestPreferencesWindow::deleteInProgramFolder() {
    Fixture f;
    // Puts the data folder in the program folder, so both folders in the message are the same.
    platform::setDataFolder(f.box.programFolder());
    mGeneralSettings::sSavePrefs({"TRUE", "TRUE", "", ""});
    f.open();
    f.w->btnDelPrefs->click();
    QTRY_VERIFY(!f.w);
    QVERIFY(!QFile::exists(f.box.programFolder() + "/" + kGeneral));
    QCOMPARE(f.box.dialogs.messages(), QStringList{wGeneralSettings::fDeletedMessage(
                                           f.box.programFolder(), f.box.programFolder(), true)});
}

// What removes the program on Linux: an installed copy's listed files, or the folder that holds a
// copy's executable; its own files are named apart when they lie elsewhere.
void TestPreferencesWindow::deletedMessageSaysHowToRemove_data() {
    // When filesBesideProgram is true the row expects no line naming Vemo's own files.
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("filesBesideProgram");
    QTest::addColumn<QString>("expected"); // <data> and <program> stand for the two folders
    const QString deleted = "The Preferences File has been Deleted.  To Remove Vemo Completely, ";
    const QString ownFiles = "\nThen Delete Vemo's Own Files (Vemo_*.r10) in:  <data>";
    QTest::newRow("installed") << true << false
                               << deleted +
                                      "Delete the Files that cmake --install Listed in install_manifest.txt" +
                                      ownFiles;
    QTest::newRow("folder that keeps its files")
        << false << true << deleted + "Delete its Folder:  <program>";
    QTest::newRow("folder, files elsewhere")
        << false << false << deleted + "Delete its Folder:  <program>" + ownFiles;
}

void TestPreferencesWindow::deletedMessageSaysHowToRemove() {
    QFETCH(bool, installed);
    QFETCH(bool, filesBesideProgram);
    QFETCH(QString, expected);
    testsupport::Sandbox box;
    // The same folder named another way is still the same folder.
    const QString data = filesBesideProgram ? box.programFolder() + "/." : box.dataFolder();
    QCOMPARE(wGeneralSettings::fDeletedMessage(data, box.programFolder(), installed),
             QString(expected).replace("<data>", data).replace("<program>", box.programFolder()));
}

void TestPreferencesWindow::failedDeleteIsReported() {
    Fixture f;
    f.writeBothFiles();
    // A folder that holds a file cannot be removed as a file, even by root.
    QFile::remove(f.box.dataFile(kGeneral));
    QDir().mkpath(f.box.dataFile(kGeneral) + "/inside");
    f.open();
    f.w->btnDelPrefs->click();
    QTRY_VERIFY(!f.w);
    // The screen file is still removed after the general file fails.
    QVERIFY(!QFile::exists(f.box.dataFile(kScreen)));
    const QStringList messages = f.box.dialogs.messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(f.box.dialogs.entries.first().heading, QString("WARNING:"));
    // The warning gives kNotDeleted, the path and the system's message, and no deleted notice.
    QVERIFY(messages.first().startsWith(wGeneralSettings::kNotDeleted + "\n" + f.box.dataFile(kGeneral) +
                                        "\nMessage: "));
    QVERIFY(!messages.first().contains("has been Deleted"));
    QVERIFY(App()->GETpPrefsDelete());
}

void TestPreferencesWindow::failedSaveIsReported() {
    Fixture f;
    // A folder in place of the general file makes writing it fail.
    QDir().mkpath(f.box.dataFile(kGeneral) + "/inside");
    f.open();
    f.setBoxes({false, false, true, true});
    f.w->btnSave->click();
    QTRY_VERIFY(!f.w);
    QCOMPARE(f.box.dialogs.entries.size(), 1);
    QCOMPARE(f.box.dialogs.entries.first().heading, QString("WARNING:"));
    QVERIFY(f.box.dialogs.messages().first().startsWith(wGeneralSettings::kNotSaved + "\nMessage: "));
    // The new values stay in memory though the file could not be written.
    QCOMPARE(preferences(), QStringList({"FALSE", "FALSE", "TRUE", "TRUE"}));
}

// The disk takes the temporary file but none of its bytes: the warning gives the file and the
// disk's reason, and the earlier file is still there, whole.
void TestPreferencesWindow::saveOnAFullDiskIsReported() {
    Fixture f;
    f.writeBothFiles();
    const QByteArray earlier = f.box.readDataFile(kGeneral);
    f.open();
    f.setBoxes({false, false, true, true});
    {
        // The full disk lasts only for the click and ends before the wait.
        testsupport::FullDisk full;
        f.w->btnSave->click();
    }
    QTRY_VERIFY(!f.w);
    // The warning gives kNotSaved, the file path and the disk's reason.
    QCOMPARE(f.box.dialogs.messages(),
             QStringList{wGeneralSettings::kNotSaved + "\nMessage: The file " + f.box.dataFile(kGeneral) +
                         " could not be written: " + testsupport::FullDisk::kReason});
    QCOMPARE(f.box.dialogs.entries.first().heading, QString("WARNING:"));
    // The earlier file keeps its bytes after the failed save.
    QCOMPARE(f.box.readDataFile(kGeneral), earlier);
}

VEMO_TEST_MAIN(TestPreferencesWindow)
#include "tst_preferenceswindow.moc"
