// The two preference files: the tag parser, reading with every kind of damage, and writing.
#include "FullDisk.h"
#include "TestSupport.h"

#include "core/PrefsFile.h"
#include "core/Vemo.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mScreenSettings.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>

class TestPreferences : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void parser_data();
    void parser();
    void readNumber_data();
    void readNumber();
    void screenSettingsLoad_data();
    void screenSettingsLoad();
    void screenSettingsMissingFileKeepsValues();
    void screenSettingsSaveWritesFiveLines();
    void generalSettingsLoad_data();
    void generalSettingsLoad();
    void generalSettingsMissingFileIsWritten();
    void generalSettingsSaveRoundTrip();
    void flagsIgnoreLetterCase_data();
    void flagsIgnoreLetterCase();
    void saveIntoUnusableFolderThrows();
    void saveOnAFullDiskKeepsTheFile_data();
    void saveOnAFullDiskKeepsTheFile();
    void oversizedFileReadsAsDamaged_data();
    void oversizedFileReadsAsDamaged();
};

// Rows for fParseXMLTypeFile: the tag is matched whatever its letter case, only the first matching
// pair counts, and the value comes back untrimmed. A missing, misplaced or different tag gives an
// empty string.
void TestPreferences::parser_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "<pWinHeight>600</pWinHeight>"
                           << "pWinHeight"
                           << "600";
    QTest::newRow("empty value") << "<p2ColourGrid></p2ColourGrid>"
                                 << "p2ColourGrid"
                                 << "";
    QTest::newRow("capital tags") << "<PWINHEIGHT>500</PWINHEIGHT>"
                                  << "pWinHeight"
                                  << "500";
    // Only the first pair on the line is used: with two "a" pairs, "1" comes back, not "2".
    QTest::newRow("text after the line") << "<a>1</a> trailing <a>2</a>"
                                         << "a"
                                         << "1";
    QTest::newRow("empty source") << ""
                                  << "a"
                                  << "";
    QTest::newRow("no opening tag") << "1</a>"
                                    << "a"
                                    << "";
    QTest::newRow("no closing tag") << "<a>1"
                                    << "a"
                                    << "";
    // A closing tag ahead of the opening one is no match, so the text between them is not
    // returned.
    QTest::newRow("closing tag first") << "</a>x<a>"
                                       << "a"
                                       << "";
    QTest::newRow("other tag") << "<b>1</b>"
                               << "a"
                               << "";
    // Blanks inside the tags survive. " TRUE " is returned as is, and flagsIgnoreLetterCase shows
    // fIsTrue then reads it as off.
    QTest::newRow("value with blanks") << "<a> TRUE </a>"
                                       << "a"
                                       << " TRUE ";
}

void TestPreferences::parser() {
    QFETCH(QString, source);
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    // The parser's result is compared exactly, so an empty string and a value with blanks each
    // count only where the row expects them.
    QCOMPARE(mCodebaseStd::fParseXMLTypeFile(source, tag), expected);
}

// Rows for readNumber: leading blanks are skipped and digits are read up to the first other
// character. Text with no leading digits gives 0. Values past the int range clamp to its limits,
// so "12.9" stops at the dot as 12 and "99999999999999" becomes 2147483647.
void TestPreferences::readNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << "700" << 700;
    QTest::newRow("negative") << "-300" << -300;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("leading digits") << "12abc" << 12;
    QTest::newRow("fraction cut off") << "12.9" << 12;
    QTest::newRow("blanks before") << "  42" << 42;
    QTest::newRow("too large") << "99999999999999" << 2147483647;
    // The minimum is written through a long long literal and a cast, because 2147483648 alone does
    // not fit in an int.
    QTest::newRow("too small") << "-99999999999999" << int(-2147483648LL);
}

void TestPreferences::readNumber() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(PrefsFile::readNumber(text), expected);
}

// Rows for loading the screen file. Each expected list holds five values in the getters' order,
// and any field not read stays 0. Lines may end in LF, CRLF or a lone CR.
void TestPreferences::screenSettingsLoad_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("expected"); // height, width, left, top, transparency
    const QByteArray five =
        "<pWinHeight>700</pWinHeight>\n<pWinWidth>900</pWinWidth>\n<pWinLeft>50</pWinLeft>\n"
        "<pWinTop>130</pWinTop>\n<pWinTransp>80</pWinTransp>\n";
    QTest::newRow("five lines LF") << five << QList<int>{700, 900, 50, 130, 80};
    // five is const and replace changes its object, so each row replaces line ends in a copy.
    QTest::newRow("CRLF") << QByteArray(five).replace("\n", "\r\n") << QList<int>{700, 900, 50, 130, 80};
    QTest::newRow("CR") << QByteArray(five).replace("\n", "\r") << QList<int>{700, 900, 50, 130, 80};
    // chopped(1) removes only the last "\n", so the fifth line must be read without a line end.
    QTest::newRow("no final line end") << five.chopped(1) << QList<int>{700, 900, 50, 130, 80};
    // With only two lines, the three fields that have no line read as 0.
    QTest::newRow("two lines") << QByteArray("<pWinHeight>700</pWinHeight>\n<pWinWidth>900</pWinWidth>\n")
                               << QList<int>{700, 900, 0, 0, 0};
    // A non-numeric value reads as 0, yet the next line is still read.
    QTest::newRow("text value") << QByteArray("<pWinHeight>abc</pWinHeight>\n<pWinWidth>900</pWinWidth>\n")
                                << QList<int>{0, 900, 0, 0, 0};
    QTest::newRow("capital tags") << QByteArray("<PWINHEIGHT>500</PWINHEIGHT>\n")
                                  << QList<int>{500, 0, 0, 0, 0};
    // Each line is read with its own row's tag: a swapped pair loses both values.
    QTest::newRow("reordered lines") << QByteArray(
                                            "<pWinWidth>900</pWinWidth>\n<pWinHeight>700</pWinHeight>\n")
                                     << QList<int>{0, 0, 0, 0, 0};
    // A sixth line is not read, so its pWinHeight of 1 does not replace 700.
    QTest::newRow("extra lines ignored") << five + "<pWinHeight>1</pWinHeight>\n"
                                         << QList<int>{700, 900, 50, 130, 80};
    // -5 is kept; 99999999999 clamps to 2147483647, as in readNumber's "too large" row.
    QTest::newRow("negative and huge")
        << QByteArray("<pWinHeight>-5</pWinHeight>\n<pWinWidth>99999999999</pWinWidth>\n")
        << QList<int>{-5, 2147483647, 0, 0, 0};
    // An empty file loads without error and leaves all five values at 0.
    QTest::newRow("empty file") << QByteArray() << QList<int>{0, 0, 0, 0, 0};
}

// Each row makes its own Sandbox and writes the row's content as the screen file there. It loads
// the file, then collects the five getters in the same order as the expected list.
void TestPreferences::screenSettingsLoad() {
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, expected);
    testsupport::Sandbox box;
    box.writeDataFile("Vemo_ScreenSettings.r10", content);
    mScreenSettings::sLoadPrefs();
    const QList<int> got{mScreenSettings::GETpWinHeight(), mScreenSettings::GETpWinWidth(),
                         mScreenSettings::GETpWinLeft(), mScreenSettings::GETpWinTop(),
                         mScreenSettings::GETpWinTransp()};
    QCOMPARE(got, expected);
}

// With no screen file, loading keeps the height at 0, creates no file and shows no dialog. By
// contrast, generalSettingsMissingFileIsWritten shows the general file being written.
void TestPreferences::screenSettingsMissingFileKeepsValues() {
    testsupport::Sandbox box;
    mScreenSettings::sLoadPrefs();
    QCOMPARE(mScreenSettings::GETpWinHeight(), 0);
    QVERIFY(!QFile::exists(box.dataFile("Vemo_ScreenSettings.r10")));
    QVERIFY(box.dialogs.entries.isEmpty());
}

// Saving writes one tag line per value, each ended by LF, in the order height, width, left, top,
// transparency. A negative left of -20 is written as is.
void TestPreferences::screenSettingsSaveWritesFiveLines() {
    testsupport::Sandbox box;
    mScreenSettings::sSavePrefs("wMain", {600, 1024, -20, 130, 80});
    QCOMPARE(
        box.readDataFile("Vemo_ScreenSettings.r10"),
        QByteArray("<pWinHeight>600</pWinHeight>\n<pWinWidth>1024</pWinWidth>\n<pWinLeft>-20</pWinLeft>\n"
                   "<pWinTop>130</pWinTop>\n<pWinTransp>80</pWinTransp>\n"));
    // 0x0077 masks the group and other bits of QFileDevice::Permissions, so neither group nor
    // others may hold any right to the saved file.
    QCOMPARE(QFile::permissions(box.dataFile("Vemo_ScreenSettings.r10")) & 0x0077,
             QFileDevice::Permissions());
}

// Rows for loading the general file: four strings in the getters' order, kept exactly as read, so
// lower-case "true" stays lower-case. Missing lines or unreadable content give empty strings.
void TestPreferences::generalSettingsLoad_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all set")
        << QByteArray("<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pUseSpeech>FALSE</pUseSpeech>\n"
                      "<pUseScreenEffects>TRUE</pUseScreenEffects>\n<p2ColourGrid>TRUE</p2ColourGrid>\n")
        << QStringList{"FALSE", "FALSE", "TRUE", "TRUE"};
    // CRLF line ends are read, and empty tag values load as empty strings.
    QTest::newRow("speech off, effects empty")
        << QByteArray("<pUpdateAtStartup>TRUE</pUpdateAtStartup>\r\n<pUseSpeech>FALSE</pUseSpeech>\r\n"
                      "<pUseScreenEffects></pUseScreenEffects>\r\n<p2ColourGrid></p2ColourGrid>\r\n")
        << QStringList{"TRUE", "FALSE", "", ""};
    QTest::newRow("only first line") << QByteArray("<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n")
                                     << QStringList{"TRUE", "", "", ""};
    QTest::newRow("values kept as read")
        << QByteArray("<pUpdateAtStartup>true</pUpdateAtStartup>\n") << QStringList{"true", "", "", ""};
    // Bytes with no tags read as four empty values. The check below still expects the file to be
    // left byte for byte as written.
    QTest::newRow("garbage") << QByteArray("\x01\x02garbage\n\n") << QStringList{"", "", "", ""};
}

// Each row writes its content as the general file, loads it, and compares the four getters. It
// then rereads the file to show that loading did not rewrite it.
void TestPreferences::generalSettingsLoad() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    testsupport::Sandbox box;
    box.writeDataFile("Vemo_GeneralSettings.r10", content);
    mGeneralSettings::sLoadPrefs();
    const QStringList got{mGeneralSettings::GETpUpdateAtStartup(), mGeneralSettings::GETpUseSpeech(),
                          mGeneralSettings::GETpUseScreenEffects(), mGeneralSettings::GETp2ColourGrid()};
    QCOMPARE(got, expected);
    // Reading never rewrites an existing file.
    QCOMPARE(box.readDataFile("Vemo_GeneralSettings.r10"), content);
}

// When the general file is missing, loading writes it with TRUE for the first two flags and empty
// values for the other two. The getters then return those same values.
void TestPreferences::generalSettingsMissingFileIsWritten() {
    testsupport::Sandbox box;
    mGeneralSettings::sLoadPrefs();
    QCOMPARE(box.readDataFile("Vemo_GeneralSettings.r10"),
             QByteArray("<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n<pUseSpeech>TRUE</pUseSpeech>\n"
                        "<pUseScreenEffects></pUseScreenEffects>\n<p2ColourGrid></p2ColourGrid>\n"));
    QCOMPARE(mGeneralSettings::GETpUseSpeech(), QString("TRUE"));
    QCOMPARE(mGeneralSettings::GETpUseScreenEffects(), QString());
}

// sResetAll runs between the save and the load, so the values checked rely on the saved file
// rather than on anything left in memory.
void TestPreferences::generalSettingsSaveRoundTrip() {
    testsupport::Sandbox box;
    mGeneralSettings::sSavePrefs({"FALSE", "TRUE", "FALSE", "TRUE"});
    mGeneralSettings::sResetAll();
    mGeneralSettings::sLoadPrefs();
    QCOMPARE(mGeneralSettings::GETpUpdateAtStartup(), QString("FALSE"));
    QCOMPARE(mGeneralSettings::GETpUseSpeech(), QString("TRUE"));
    QCOMPARE(mGeneralSettings::GETpUseScreenEffects(), QString("FALSE"));
    QCOMPARE(mGeneralSettings::GETp2ColourGrid(), QString("TRUE"));
}

// Rows for fIsTrue: any letter case of TRUE is on. Empty, FALSE, other words and TRUE with blanks
// around it are all off, since the value is not trimmed.
void TestPreferences::flagsIgnoreLetterCase_data() {
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("on");
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("FALSE") << "FALSE" << false;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("garbage") << "yes please" << false;
    QTest::newRow("blank around") << " TRUE " << false;
}

void TestPreferences::flagsIgnoreLetterCase() {
    QFETCH(QString, flag);
    QFETCH(bool, on);
    QCOMPARE(mGeneralSettings::fIsTrue(flag), on);
}

// A regular file named blocker is made, and the data folder is set to a path beneath it, which
// cannot be created. Loading, which writes a missing general file, and saving the screen file must
// both throw std::runtime_error.
void TestPreferences::saveIntoUnusableFolderThrows() {
    testsupport::Sandbox box;
    box.writeDataFile("blocker", "a regular file");
    platform::setDataFolder(box.dataFile("blocker") + "/sub");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, mGeneralSettings::sLoadPrefs());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, mScreenSettings::sSavePrefs("wMain", {1, 2, 3, 4, 5}));
}

namespace {
// Valid contents of both files. They serve as the earlier copy a failed save must keep, and as the
// readable head of an oversized file.
const QByteArray kScreenFile =
    "<pWinHeight>700</pWinHeight>\n<pWinWidth>900</pWinWidth>\n<pWinLeft>50</pWinLeft>\n"
    "<pWinTop>130</pWinTop>\n<pWinTransp>80</pWinTransp>\n";
const QByteArray kGeneralFile =
    "<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pUseSpeech>FALSE</pUseSpeech>\n"
    "<pUseScreenEffects>TRUE</pUseScreenEffects>\n<p2ColourGrid>TRUE</p2ColourGrid>\n";
} // namespace

// Quitting saves the placement and Preferences > Save the general file: on a full disk each says
// why it failed, and the earlier file stays whole.
void TestPreferences::saveOnAFullDiskKeepsTheFile_data() {
    // One row per preference file, each with the valid contents written before the failing save.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("earlier");
    QTest::newRow("screen settings") << "Vemo_ScreenSettings.r10" << kScreenFile;
    QTest::newRow("general settings") << "Vemo_GeneralSettings.r10" << kGeneralFile;
}

// Each row writes the earlier file, then saves different values while FullDisk is alive. The save
// must throw with a message naming the full path and FullDisk::kReason.
void TestPreferences::saveOnAFullDiskKeepsTheFile() {
    QFETCH(QString, file);
    QFETCH(QByteArray, earlier);
    testsupport::Sandbox box;
    box.writeDataFile(file, earlier);
    QString error;
    {
        // FullDisk lives only in this block, so the disk is usable again for the checks that
        // follow.
        testsupport::FullDisk full;
        try {
            if (file.startsWith("Vemo_Screen"))
                mScreenSettings::sSavePrefs("wMain", {600, 1024, -20, 130, 80});
            else
                mGeneralSettings::sSavePrefs({"TRUE", "TRUE", "", ""});
        } catch (const std::runtime_error& e) {
            // If the save does not throw, error stays empty and the comparison below fails.
            error = QString::fromUtf8(e.what());
        }
    }
    QCOMPARE(error,
             "The file " + box.dataFile(file) + " could not be written: " + testsupport::FullDisk::kReason);
    // The file still holds the earlier bytes. The folder, hidden entries included, holds only that
    // file, so no partial or side file is left behind.
    QCOMPARE(box.readDataFile(file), earlier);
    QCOMPARE(QDir(box.dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
}

// A preference file holds a few hundred bytes. One past the bound is read as a damaged file is,
// without reading it all; one just within it is read.
void TestPreferences::oversizedFileReadsAsDamaged_data() {
    // Rows set the file size against PrefsFile::kMaxFileBytes. A file exactly at the bound is
    // read; one byte more is treated as damaged.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("at the bound") << PrefsFile::kMaxFileBytes << true;
    QTest::newRow("one byte past it") << PrefsFile::kMaxFileBytes + 1 << false;
    // The first factor is qint64, so 100 * 1024 * 1024 is computed in 64 bits.
    QTest::newRow("a hundred megabytes") << qint64(100) * 1024 * 1024 << false;
}

// Both files get valid content, then are extended with zero bytes to the row's size before being
// loaded.
void TestPreferences::oversizedFileReadsAsDamaged() {
    QFETCH(qint64, size);
    QFETCH(bool, read);
    testsupport::Sandbox box;
    for (const QString name : {"Vemo_ScreenSettings.r10", "Vemo_GeneralSettings.r10"}) {
        QFile file(box.dataFile(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name.startsWith("Vemo_Screen") ? kScreenFile : kGeneralFile);
        // The rest a sparse run of zero bytes: large, yet quick to make.
        QVERIFY(file.resize(size));
    }
    mScreenSettings::sLoadPrefs();
    mGeneralSettings::sLoadPrefs();
    // When the files are read, width 900 and the flags come from their valid heads. When damaged,
    // the values stay 0 and empty, as with a file that has no usable lines.
    QCOMPARE(mScreenSettings::GETpWinWidth(), read ? 900 : 0);
    QCOMPARE(mGeneralSettings::GETpUseSpeech(), QString(read ? "FALSE" : ""));
    QCOMPARE(mGeneralSettings::GETp2ColourGrid(), QString(read ? "TRUE" : ""));
    // Reading never rewrites an existing file, damaged or not.
    QCOMPARE(QFileInfo(box.dataFile("Vemo_GeneralSettings.r10")).size(), size);
    // A damaged file is read silently: no dialog is shown.
    QVERIFY(box.dialogs.entries.isEmpty());
}

VEMO_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
