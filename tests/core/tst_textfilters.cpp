// The semicolon filter, the mail links and the stopwatch.
#include "TestSupport.h"

#include "core/mCodebaseStd.h"
#include "core/mProgramInfo.h"

#include <QUrlQuery>

// Qt Test runs each private slot as a test function, and each _data slot fills the table that the
// slot of the same name reads row by row with QFETCH.
class TestTextFilters : public QObject {
    Q_OBJECT
  private Q_SLOTS:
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

// These rows pin down the filter: it drops only the last semicolon, together with any blanks and
// line feeds after it, and keeps blanks before it. For example, "select 1;  \n\t" becomes "select
// 1", while "select 1;;" loses just one to become "select 1;". Text with no trailing semicolon,
// even text of blanks only, comes back unchanged.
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
    // The semicolon between the two statements stays, because only the final one is removed.
    QTest::newRow("two statements keep the first") << "delete from a;\ndelete from b;"
                                                   << "delete from a;\ndelete from b";
    // A semicolon inside a quoted literal is not at the end, so it is left alone.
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
    // The version is read when the table is built, so the expected addresses follow the running
    // program's version.
    const QString version = mProgramInfo::GETpProgramVersion();
    QTest::newRow("feedback") << "feedback"
                              << "mailto:vemo.m-" + version + "-feedback@example.ORG";
    QTest::newRow("support") << "support"
                             << "mailto:vemo.m-" + version + "-support@example.ORG";
}

void TestTextFilters::mailLinks() {
    QFETCH(QString, which);
    QFETCH(QString, expected);
    // The sandbox's dialog recorder is where the openUrl call and any message appear as entries.
    testsupport::Sandbox box;
    // The domain is given in mixed case, and the expected link is compared lowercased, so the
    // whole mailto link comes out in lower case.
    mCodebaseStd::SETpMailDomain("Example.ORG");
    if (which == "feedback")
        mCodebaseStd::sSendFeedback();
    else
        mCodebaseStd::sEmailSupport();
    // The domain is cleared before the checks, because a failing QCOMPARE returns early and would
    // otherwise leave it set for later tests.
    mCodebaseStd::SETpMailDomain(QString());
    QCOMPARE(box.dialogs.entries.size(), 1);
    QCOMPARE(box.dialogs.entries[0].kind, QString("openUrl"));
    QCOMPARE(box.dialogs.entries[0].text, expected.toLower());
}

void TestTextFilters::mailProgramMissing_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("address");
    const QString version = mProgramInfo::GETpProgramVersion();
    QTest::newRow("feedback") << "feedback"
                              << "vemo.m-" + version + "-feedback@example.org";
    QTest::newRow("support") << "support"
                             << "vemo.m-" + version + "-support@example.org";
    // A bug report goes to the support address too.
    QTest::newRow("bug report") << "bug report"
                                << "vemo.m-" + version + "-support@example.org";
}

void TestTextFilters::mailProgramMissing() {
    QFETCH(QString, which);
    QFETCH(QString, address);
    testsupport::Sandbox box;
    testsupport::DialogRecorder& desktop = box.dialogs;
    // Opening the link fails here, so a second entry, the warning with the address to write to,
    // follows the openUrl attempt.
    desktop.urlsOpen = false; // no mail program
    mCodebaseStd::SETpMailDomain("example.org");
    if (which == "feedback")
        mCodebaseStd::sSendFeedback();
    else if (which == "support")
        mCodebaseStd::sEmailSupport();
    else
        mCodebaseStd::sEmailBugReport("Detail failed");
    mCodebaseStd::SETpMailDomain(QString());
    QCOMPARE(desktop.entries.size(), 2);
    QCOMPARE(desktop.entries[0].kind, QString("openUrl"));
    QCOMPARE(desktop.entries[1].heading, QString("WARNING:"));
    QCOMPARE(desktop.messages(),
             QStringList{"No Mail Program Could Be Opened ...\nPlease Write to:  " + address});
}

void TestTextFilters::bugReportLink_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("versionLines");
    QTest::addColumn<bool>("withSource");
    // With no source set, or with a source that gives an empty list, the body is the report
    // followed by two line feeds.
    QTest::newRow("no version lines registered") << "Detail failed" << QStringList() << false;
    QTest::newRow("empty version list") << "Detail failed" << QStringList() << true;
    QTest::newRow("two banner lines")
        << "ORA-00942: Table Missing"
        << QStringList{"Oracle Database 11g Release 11.2.0.1.0", "PL/SQL Release 11.2.0.1.0 - Production"}
        << true;
    // The report's &, @, ?, # and % must come back whole in the decoded body, so they travel
    // percent-encoded and do not split the query.
    QTest::newRow("delimiters in the report")
        << "a&cc=x@y.z?subject=#1 + 2% done" << QStringList{"v=1&w"} << true;
}

void TestTextFilters::bugReportLink() {
    QFETCH(QString, report);
    QFETCH(QStringList, versionLines);
    QFETCH(bool, withSource);
    testsupport::Sandbox box;
    if (withSource)
        mCodebaseStd::SETpVersionLinesSource([versionLines] { return versionLines; });
    mCodebaseStd::sEmailBugReport(report);
    // The source is reset before the checks for the same early-return reason as the mail domain.
    mCodebaseStd::SETpVersionLinesSource(nullptr);

    QCOMPARE(box.dialogs.entries.size(), 1);
    // StrictMode makes isValid fail if the link holds characters that should have been encoded.
    const QUrl link(box.dialogs.entries[0].text, QUrl::StrictMode);
    QVERIFY(link.isValid());
    QCOMPARE(link.scheme(), QString("mailto"));
    QCOMPARE(link.path(), mCodebaseStd::fSupportAddress());
    const QUrlQuery query(link);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    // Exactly three items, in this order: an empty cc, the subject and the body.
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0].first, QString("cc"));
    QCOMPARE(items[0].second, QString());
    QCOMPARE(items[1].first, QString("subject"));
    QCOMPARE(items[1].second, QString("Vemo: Exception / Error"));
    QCOMPARE(items[2].first, QString("body"));
    // For example, "ORA-00942: Table Missing" with two banner lines gives the report, "\n\n", then
    // each banner line ending in "\n".
    QString body = report + "\n\n";
    for (const QString& line : versionLines)
        body += line + "\n";
    QCOMPARE(items[2].second, body);
    // Blanks and line feeds travel encoded; the subject keeps its letter case.
    QVERIFY(box.dialogs.entries[0].text.contains("subject=Vemo%3A%20Exception%20%2F%20Error"));
    QVERIFY(!box.dialogs.entries[0].text.contains(' '));
    QVERIFY(!box.dialogs.entries[0].text.contains('\n'));
}

// Timer values are whole numbers. Elapsed time taken at once may be 0 or 1, because a tick can
// pass between the two calls. A start moved back by 90 gives 90 or 91, in the same unit as the
// start.
void TestTextFilters::stopwatch() {
    const double start = mCodebaseStd::fStartTimerValue();
    QCOMPARE(start, std::floor(start));
    const double elapsed = mCodebaseStd::fElaspsedTimerValue(start);
    QCOMPARE(elapsed, std::floor(elapsed));
    QVERIFY(elapsed == 0 || elapsed == 1);
    const double later = mCodebaseStd::fElaspsedTimerValue(start - 90);
    // On failure the message shows the elapsed value it got.
    QVERIFY2(later == 90 || later == 91, qPrintable(QString::number(later)));
}

VEMO_TEST_MAIN(TestTextFilters)
#include "tst_textfilters.moc"
