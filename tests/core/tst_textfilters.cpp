// The SQL text filters, the control-character set, the mail links and the stopwatch.
#include "TestSupport.h"

#include "core/StringUtils.h"
#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mProgramInfo.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"

#include <QUrlQuery>

class TestTextFilters : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void controlCharacterSet();
    void removeControlCharacters_data();
    void removeControlCharacters();
    void removeKeepsShortTexts();
    void semicolonFilter_data();
    void semicolonFilter();
    void mailLinks_data();
    void mailLinks();
    void mailProgramMissing_data();
    void mailProgramMissing();
    void bugReportLink_data();
    void bugReportLink();
    void stopwatch();
};

void TestTextFilters::controlCharacterSet() {
    const QString set = StringUtils::ControlCharacters();
    QCOMPARE(set.size(), 32);
    for (int code = 0; code < 32; ++code)
        QCOMPARE(set.at(code).unicode(), char16_t(code));
    QVERIFY(!set.contains(QChar(127)));
    QCOMPARE(StringUtils::ControlCharacters(), set);
}

void TestTextFilters::removeControlCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("one line feed alone") << "\n"
                                         << "\n";
    QTest::newRow("one control char alone") << QString(QChar(1)) << QString(QChar(1));
    QTest::newRow("tab between letters") << "A\tB"
                                         << "A B";
    QTest::newRow("lines stay apart") << "select *\nfrom t"
                                      << "select * from t";
    QTest::newRow("crlf") << "select 1\r\nfrom dual"
                          << "select 1  from dual";
    QTest::newRow("comment ends at its line") << "select 1 -- note\n, 2 from t"
                                              << "select 1 -- note , 2 from t";
    QTest::newRow("nul and unit separator") << QString("a") + QChar(0) + "b" + QChar(31) << "a b ";
    QTest::newRow("delete stays") << QString("a") + QChar(127) + "b" << QString("a") + QChar(127) + "b";
    QTest::newRow("unicode untouched")
        << QString::fromUtf8("sélect 'ü😀'\tx") << QString::fromUtf8("sélect 'ü😀' x");
    QTest::newRow("quotes and semicolons stay") << "a;'b';\t"
                                                << "a;'b'; ";
}

void TestTextFilters::removeControlCharacters() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(mCodebaseStd::fRemoveControlCharacters(text), expected);
}

void TestTextFilters::removeKeepsShortTexts() {
    const QString set = StringUtils::ControlCharacters();
    QCOMPARE(StringUtils::Remove("\t", set), QString("\t"));
    QCOMPARE(StringUtils::Remove("A\tB\n", set), QString("AB"));
    QCOMPARE(StringUtils::Remove(QString::fromUtf8("x😀y"), QString::fromUtf8("😀")), QString("xy"));
    QCOMPARE(StringUtils::Remove("abcabc", "b"), QString("acac"));
}

void TestTextFilters::semicolonFilter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only a semicolon") << ";"
                                      << "";
    QTest::newRow("trailing") << "select 1 from dual;"
                              << "select 1 from dual";
    QTest::newRow("trailing with blanks after") << "select 1;  \n\t"
                                                << "select 1";
    QTest::newRow("blanks before stay") << "select 1 ;"
                                        << "select 1 ";
    QTest::newRow("two statements keep the first") << "delete from a;\ndelete from b;"
                                                   << "delete from a;\ndelete from b";
    QTest::newRow("literal holding a semicolon") << "select ';' from dual"
                                                 << "select ';' from dual";
    QTest::newRow("literal without semicolon") << "select 'it''s' from t"
                                               << "select 'it''s' from t";
    QTest::newRow("only the last one") << "select 1;;"
                                       << "select 1;";
    QTest::newRow("only blanks") << "   "
                                 << "   ";
}

void TestTextFilters::semicolonFilter() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(mCodebaseStd::fCheckAndFilterUserInput(text), expected);
}

void TestTextFilters::mailLinks_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("expected");
    const QString version = mProgramInfo::GETpProgramVersion();
    QTest::newRow("feedback") << "feedback"
                              << "mailto:vemo.m-" + version + "-feedback@example.ORG";
    QTest::newRow("support") << "support"
                             << "mailto:vemo.m-" + version + "-support@example.ORG";
}

void TestTextFilters::mailLinks() {
    QFETCH(QString, which);
    QFETCH(QString, expected);
    testsupport::Sandbox box;
    mCodebaseStd::SETpMailDomain("Example.ORG");
    if (which == "feedback")
        mCodebaseStd::sSendFeedback();
    else
        mCodebaseStd::sEmailSupport();
    mCodebaseStd::SETpMailDomain(QString());
    QCOMPARE(box.dialogs.entries.size(), 1);
    QCOMPARE(box.dialogs.entries[0].kind, QString("openUrl"));
    QCOMPARE(box.dialogs.entries[0].text, expected.toLower());
}

namespace {
// A desktop with no mail program: every link is refused.
class NoMailProgram : public platform::DialogRecorder {
  public:
    bool openUrl(const QUrl& url) override {
        DialogRecorder::openUrl(url);
        return false;
    }
};
} // namespace

void TestTextFilters::mailProgramMissing_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("address");
    const QString version = mProgramInfo::GETpProgramVersion();
    QTest::newRow("feedback") << "feedback"
                              << "vemo.m-" + version + "-feedback@example.org";
    QTest::newRow("support") << "support"
                             << "vemo.m-" + version + "-support@example.org";
    QTest::newRow("bug report") << "bug report"
                                << "vemo.m-" + version + "-support@example.org";
}

void TestTextFilters::mailProgramMissing() {
    QFETCH(QString, which);
    QFETCH(QString, address);
    testsupport::Sandbox box;
    NoMailProgram desktop;
    platform::setDialogHandler(&desktop);
    mCodebaseStd::SETpMailDomain("example.org");
    if (which == "feedback")
        mCodebaseStd::sSendFeedback();
    else if (which == "support")
        mCodebaseStd::sEmailSupport();
    else
        mCodebaseStd::sEmailBugReport("Detail failed");
    mCodebaseStd::SETpMailDomain(QString());
    platform::setDialogHandler(&box.dialogs);
    QCOMPARE(desktop.entries.size(), 2);
    QCOMPARE(desktop.entries[0].kind, QString("openUrl"));
    QCOMPARE(desktop.entries[1].heading, QString("WARNING:"));
    QCOMPARE(desktop.messages(),
             QStringList{"No Mail Program Could Be Opened ...\nPlease Write to:  " + address});
}

void TestTextFilters::bugReportLink_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("versionLines");
    QTest::addColumn<bool>("withMainWindow");
    QTest::newRow("no main window") << "Detail failed" << QStringList() << false;
    QTest::newRow("empty version list") << "Detail failed" << QStringList() << true;
    QTest::newRow("two banner lines")
        << "ORA-00942: Table Missing"
        << QStringList{"Oracle Database 11g Release 11.2.0.1.0", "PL/SQL Release 11.2.0.1.0 - Production"}
        << true;
    QTest::newRow("delimiters in the report")
        << "a&cc=x@y.z?subject=#1 + 2% done" << QStringList{"v=1&w"} << true;
}

void TestTextFilters::bugReportLink() {
    QFETCH(QString, report);
    QFETCH(QStringList, versionLines);
    QFETCH(bool, withMainWindow);
    testsupport::Sandbox box;
    if (withMainWindow) {
        // The main window fills its server popup from the local store when it opens.
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        for (const QString& line : versionLines)
            wMain::instance()->lstVersion->AddRow(line);
    }
    mCodebaseStd::sEmailBugReport(report);
    if (wMain* main = wMain::existing())
        delete main;

    QCOMPARE(box.dialogs.entries.size(), 1);
    const QUrl link(box.dialogs.entries[0].text, QUrl::StrictMode);
    QVERIFY(link.isValid());
    QCOMPARE(link.scheme(), QString("mailto"));
    QCOMPARE(link.path(), mCodebaseStd::fSupportAddress());
    const QUrlQuery query(link);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0].first, QString("cc"));
    QCOMPARE(items[0].second, QString());
    QCOMPARE(items[1].first, QString("subject"));
    QCOMPARE(items[1].second, QString("Vemo: Exception / Error"));
    QCOMPARE(items[2].first, QString("body"));
    QString body = report + "\n\n";
    for (const QString& line : versionLines)
        body += line + "\n";
    QCOMPARE(items[2].second, body);
    // Blanks and line feeds travel encoded; the subject keeps its letter case.
    QVERIFY(box.dialogs.entries[0].text.contains("subject=Vemo%3A%20Exception%20%2F%20Error"));
    QVERIFY(!box.dialogs.entries[0].text.contains(' '));
    QVERIFY(!box.dialogs.entries[0].text.contains('\n'));
}

void TestTextFilters::stopwatch() {
    const double start = mCodebaseStd::fStartTimerValue();
    QCOMPARE(start, std::floor(start));
    const double elapsed = mCodebaseStd::fElaspsedTimerValue(start);
    QCOMPARE(elapsed, std::floor(elapsed));
    QVERIFY(elapsed == 0 || elapsed == 1);
    const double later = mCodebaseStd::fElaspsedTimerValue(start - 90);
    QVERIFY2(later == 90 || later == 91, qPrintable(QString::number(later)));
}

VEMO_TEST_MAIN(TestTextFilters)
#include "tst_textfilters.moc"
