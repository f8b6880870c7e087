// The update check against a loopback HTTP server: pages and statuses to the dialog each shows in
// verbose and silent checks, and the download window with its progress, result file and failures.
#include "LoopbackHttpServer.h"
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mProgramInfo.h"
#include "windows/cAutoUpdate.h"
#include "windows/wAutoUpdate.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using Mode = LoopbackHttpServer::Mode;

namespace {
// Pages that the server answers end the wait themselves: the page time-out only bounds a test that
// goes wrong, and is long enough for a machine loaded with other builds.
constexpr int kAnsweredPageTimeoutMs = 60000;
// A server that never answers: the time-out is what ends the check, and still gives a loaded
// machine seconds to get the request to the server.
constexpr int kSilentPageTimeoutMs = 3000;
// Bounds only a check that goes wrong: every check ends by its page time-out at the latest.
constexpr int kCheckEndsWithinMs = kAnsweredPageTimeoutMs + 10000;
} // namespace

// init gives each test a fresh sandbox, loopback server and save folder. cleanup resets them in
// reverse order, along with the update address and page time-out set on cAutoUpdate.
class TestAutoUpdate : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void laterVersion_data();
    void laterVersion();
    void progressText_data();
    void progressText();
    void noAddressConfigured();
    void hugeTextsCut();
    void pageRedirect_data();
    void pageRedirect();
    void downloadRedirectedElsewhereRefused();
    void check_data();
    void check();
    void serverDown();
    void ownerGoneDuringFetch_data();
    void ownerGoneDuringFetch();
    void checkAskedDuringCheckRefused();
    void offerDeclinedOrSaveCancelled_data();
    void offerDeclinedOrSaveCancelled();
    void downloadCompletes();
    void downloadProgressAndCancel_data();
    void downloadProgressAndCancel();
    void downloadFails_data();
    void downloadFails();
    void failedDownloadKeepsEarlierFile();
    void archiveFromElsewhereRefused();
    void downloadWindowDesign_data();
    void downloadWindowDesign();

  private:
    QString own() const { return mProgramInfo::GETpProgramVersion(); }
    // One major number above the program's own version, so it is later whatever that version is.
    QString later() const { return QString::number(Vemo::versionNumbers().major + 1) + ".0.0"; }
    // The offer text that check_data expects is built from this page's name "Vemo Update" and
    // description "Faster grids.". The archive address defaults to the path startDownload answers.
    QByteArray page(const QString& version, const QString& url = "/files/Vemo_osx.zip") const {
        return ("<html><body>\n<version>" + version + "</version>\n<url>" + url +
                "</url>\n<name>Vemo Update</name>\n<description>Faster grids.</description>\n</body></html>")
            .toUtf8();
    }
    // Serves a page offering a later version with the given archive answer, and answers the offer
    // and the save dialog so that the download starts into `target`.
    void startDownload(const LoopbackHttpServer::Answer& archive, const QString& target);
    // Asks for the check as the program does, and lets the event loop run until it has ended.
    bool checkForUpdates(bool verbose, QWidget* owner = nullptr) const {
        // This call can return while the page is still on its way, as checkAskedDuringCheckRefused
        // shows, so the wait below is needed.
        mCodebaseStd::sCheckForUpdates(verbose, owner);
        return waitForCheck();
    }
    // Deferred deletes are delivered meanwhile, as in the program's event loop.
    static bool waitForCheck() {
        // Runs the event loop until fChecking turns false. It returns false if that has not
        // happened within kCheckEndsWithinMs.
        return QTest::qWaitFor([] { return !cAutoUpdate::fChecking(); }, kCheckEndsWithinMs);
    }
    QStringList filesIn(const QString& folder) const {
        // Hidden files are listed too, so a hidden file left behind by a download would also show.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }

    std::unique_ptr<testsupport::Sandbox> mBox;
    std::unique_ptr<LoopbackHttpServer> mServer;
    std::unique_ptr<QTemporaryDir> mSaveDir;
};

void TestAutoUpdate::initTestCase() {
    // As at the program's start-up.
    cAutoUpdate::sRegisterUpdateCheck();
}

void TestAutoUpdate::init() {
    mBox = std::make_unique<testsupport::Sandbox>();
    mServer = std::make_unique<LoopbackHttpServer>();
    mSaveDir = std::make_unique<QTemporaryDir>();
    // Every check in a test asks the loopback server that init just started.
    cAutoUpdate::SETpUpdateBaseAddress(QUrl(mServer->base()));
    cAutoUpdate::SETpPageTimeout(kAnsweredPageTimeoutMs);
}

void TestAutoUpdate::cleanup() {
    // Deletes a download window that a test left open.
    if (wAutoUpdate* window = wAutoUpdate::existing())
        delete window;
    // Clearing the address and the time-out keeps the next test from inheriting this test's
    // server. The save folder and the server go before the sandbox, the reverse of their creation.
    cAutoUpdate::SETpUpdateBaseAddress(QUrl());
    cAutoUpdate::SETpPageTimeout(0);
    mSaveDir.reset();
    mServer.reset();
    mBox.reset();
}

// Versions compare number by number, not as text. "1.10.0" is later than "1.9.0" because 10 > 9. A
// missing number counts as 0, so "1.0" equals "1.0.0". Leading zeros don't matter. Numbers beyond
// 64 bits still compare, so the twenty nines beat the nineteen nines followed by 8. A leading
// blank, a word, an empty number or an empty string is never later.
void TestAutoUpdate::laterVersion_data() {
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("later");
    QTest::newRow("equal") << "1.0.4"
                           << "1.0.4" << false;
    QTest::newRow("bug number") << "1.0.5"
                                << "1.0.4" << true;
    QTest::newRow("older") << "1.0.3"
                           << "1.0.4" << false;
    QTest::newRow("ten after nine") << "1.10.0"
                                    << "1.9.0" << true;
    QTest::newRow("nine before ten") << "1.0.9"
                                     << "1.0.10" << false;
    QTest::newRow("missing number counts as 0") << "1.0"
                                                << "1.0.0" << false;
    QTest::newRow("extra number") << "1.0.0.1"
                                  << "1.0.0" << true;
    QTest::newRow("leading zeros") << "01.00.05"
                                   << "1.0.4" << true;
    QTest::newRow("huge numbers") << "99999999999999999999.0"
                                  << "99999999999999999998.9" << true;
    QTest::newRow("blank before") << " 2.0.0"
                                  << "1.0.0" << false;
    QTest::newRow("words") << "new"
                           << "1.0.0" << false;
    QTest::newRow("empty number") << "2..0"
                                  << "1.0.0" << false;
    QTest::newRow("empty") << ""
                           << "1.0.0" << false;
}

void TestAutoUpdate::laterVersion() {
    QFETCH(QString, candidate);
    QFETCH(QString, current);
    QFETCH(bool, later);
    QCOMPARE(cAutoUpdate::fIsLaterVersion(candidate, current), later);
}

// Byte counts are shown in units of 1048576 bytes, rounded to two decimals. For example, 1572864
// gives 1.5; 1000000 gives 0.954, shown as 0.95; 10485 gives 0.0099996, shown as 0.01; 5000 gives
// 0.0048, shown as 0. Five gigabytes shows as 5120.
void TestAutoUpdate::progressText_data() {
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("one of two") << qint64(1048576) << qint64(2097152) << "1MB of 2 MB";
    QTest::newRow("one and a half of five") << qint64(1572864) << qint64(5242880) << "1.5MB of 5 MB";
    QTest::newRow("a million bytes") << qint64(1000000) << qint64(1000000) << "0.95MB of 0.95 MB";
    QTest::newRow("nothing yet") << qint64(0) << qint64(0) << "0MB of 0 MB";
    QTest::newRow("a few bytes") << qint64(5000) << qint64(10485) << "0MB of 0.01 MB";
    QTest::newRow("five gigabytes") << qint64(5368709120) << qint64(5368709120) << "5120MB of 5120 MB";
}

void TestAutoUpdate::progressText() {
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(QString, text);
    QCOMPARE(cAutoUpdate::fProgressText(received, total), text);
}

namespace {
const QString kUnavailable = "Version Download for VEMO_OSX\nCurrently Unavailable ...";
const QString kLatest = "Version Download for VEMO_OSX\nYou Currently Have the Latest Version ...";
const QString kRefused = "Error: The download address was refused";
} // namespace

// With no update address configured no server is asked: the start-up check stays silent and the
// menu's check says why nothing can be checked.
void TestAutoUpdate::noAddressConfigured() {
    // The variable that the dialog text names is saved and unset, and the address is cleared, so
    // no address remains. The variable is restored before the comparisons below, so a failing
    // comparison cannot leave it unset for later tests.
    const QByteArray environment = qgetenv("VEMO_UPDATE_BASE");
    qunsetenv("VEMO_UPDATE_BASE");
    cAutoUpdate::SETpUpdateBaseAddress(QUrl());
    QVERIFY(cAutoUpdate::fUpdateBaseAddress().isEmpty());
    QVERIFY(checkForUpdates(false, nullptr));
    // The silent check's dialogs are copied before the verbose check adds its own.
    const auto silent = mBox->dialogs.entries;
    QVERIFY(checkForUpdates(true, nullptr));
    if (!environment.isEmpty())
        qputenv("VEMO_UPDATE_BASE", environment);
    QVERIFY(silent.isEmpty());
    QCOMPARE(mBox->dialogs.entries.size(), 1);
    QCOMPARE(mBox->dialogs.entries[0].heading,
             QString("Version Download for VEMO_OSX\nNo Update Address Is Set ..."));
    QVERIFY(mBox->dialogs.entries[0].text.contains("VEMO_UPDATE_BASE"));
    QCOMPARE(mBox->dialogs.entries[0].buttons, QStringList{"Close"});
    // Neither check sent anything to the server.
    QVERIFY(mServer->requested.isEmpty());
}

// A page just under the size limit with a huge name and description: the offer shows a bounded part
// of each, marked as cut.
void TestAutoUpdate::hugeTextsCut() {
    // A name of 200 KiB and a description grown to at least 800 KiB make a page just under the
    // size limit.
    const QByteArray name(200 * 1024, 'N');
    QByteArray description;
    while (description.size() < 800 * 1024)
        description += "a line of the description\n";
    mServer->answers["/autoupdate/Vemo_osx.html"] = {200,
                                                     "<version>" + later().toUtf8() + "</version><name>" +
                                                         name + "</name><description>" + description +
                                                         "</description>",
                                                     Mode::Complete};
    // Choice 1 answers the offer with Cancel, so no download starts.
    mBox->dialogs.choices << 1;
    QVERIFY(checkForUpdates(false, nullptr));
    QCOMPARE(mBox->dialogs.entries.size(), 1);
    const QString text = mBox->dialogs.entries[0].text;
    const QStringList lines = text.split('\n');
    // The first line keeps 200 characters of the name, followed by " ...".
    QCOMPARE(lines[0], QString(200, 'N') + " ...");
    QCOMPARE(lines[1], "Version: " + later());
    QVERIFY2(text.size() < 3000, qPrintable(QString::number(text.size())));
    QVERIFY(lines.size() <= 24);
    QVERIFY(text.endsWith(" ..."));
    // fShownText returns a text already within the given bounds unchanged.
    QCOMPARE(cAutoUpdate::fShownText("short\ntext", 200, 20), QString("short\ntext"));
}

// The page may move on its own server, never to another one.
void TestAutoUpdate::pageRedirect_data() {
    QTest::addColumn<bool>("sameServer");
    QTest::addColumn<QString>("heading");
    QTest::newRow("same server") << true << "Version Available:  " + later();
    QTest::newRow("other server") << false << kUnavailable;
}

void TestAutoUpdate::pageRedirect() {
    QFETCH(bool, sameServer);
    QFETCH(QString, heading);
    // Both servers answer "/moved.html" with the same page, so only the heading shows which
    // redirect was followed. The other server's empty request list shows that it was never
    // contacted.
    LoopbackHttpServer other;
    other.answers["/moved.html"] = {200, page(later()), Mode::Complete};
    mServer->answers["/moved.html"] = {200, page(later()), Mode::Complete};
    const QString target = (sameServer ? mServer->base() : other.base()) + "/moved.html";
    // The page path is answered with a redirect to an absolute address on the chosen server.
    mServer->redirects["/autoupdate/Vemo_osx.html"] = target.toUtf8();
    mBox->dialogs.choices << 1;
    QVERIFY(checkForUpdates(true, nullptr));
    QCOMPARE(mBox->dialogs.entries.size(), 1);
    QCOMPARE(mBox->dialogs.entries[0].heading, heading);
    QVERIFY(other.requested.isEmpty());
}

void TestAutoUpdate::downloadRedirectedElsewhereRefused() {
    LoopbackHttpServer other;
    other.answers["/x.zip"] = {200, "PK archive", Mode::Complete};
    // The archive path is redirected to another server. The download must be refused there before
    // any request is made, and nothing may be saved.
    mServer->redirects["/files/Vemo_osx.zip"] = (other.base() + "/x.zip").toUtf8();
    startDownload({200, "not this one", Mode::Complete}, mSaveDir->filePath("Vemo_osx.zip"));
    QPointer<wAutoUpdate> window = wAutoUpdate::existing();
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(window->findChild<QLabel*>("stTitle")->text(), kRefused, 10000);
    QVERIFY(other.requested.isEmpty());
    QCOMPARE(filesIn(mSaveDir->path()), QStringList());
}

// Each case yields two rows, verbose and silent. A silent row expects a dialog only when the
// verbose heading is an offer. Otherwise its heading and text are empty, which check reads as "no
// dialog".
void TestAutoUpdate::check_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<QString>("heading"); // empty: no dialog
    QTest::addColumn<QString>("text");

    const QString offerText = "Vemo Update\nVersion: " + later() + "\n\nFaster grids.";
    const QString laterVersion = later();
    // Holds one page case: the body, the status, how the server sends it, and the verbose heading
    // and text expected.
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        Mode mode;
        QString heading; // verbose heading; silent checks show only the offer
        QString text;
    };
    // A version may be at most 32 characters after blanks and line ends are trimmed: "9." with 30
    // zeros passes, and with 31 it fails. A page is refused when it is past the size limit, as the
    // 2 MiB of trailing blanks make it. The same happens on a 404 or 500 status, a connection
    // closed half way, or a time-out.
    const QList<Case> cases{
        {"later version", page(later()), 200, Mode::Complete, "Version Available:  " + later(), offerText},
        {"same version", page(own()), 200, Mode::Complete, kLatest, "Please Try Again at a Later Date ..."},
        {"older version", page("0.9.9"), 200, Mode::Complete, kLatest,
         "Please Try Again at a Later Date ..."},
        // Blanks and line ends around the version are the page's layout, not the version's.
        {"blank before the version", page(" " + later()), 200, Mode::Complete,
         "Version Available:  " + later(), offerText},
        {"blank after the version", page(later() + " "), 200, Mode::Complete,
         "Version Available:  " + later(), offerText},
        {"version on a line of its own", page("\n  " + later() + "\r\n"), 200, Mode::Complete,
         "Version Available:  " + later(), offerText},
        {"32 characters between blanks", page("\t 9." + QString(30, '0') + " \n"), 200, Mode::Complete,
         "Version Available:  9." + QString(30, '0'),
         "\nVersion: 9." + QString(30, '0') + "\n\nFaster grids."},
        // A version is a short run of numbers and dots; anything else offers nothing.
        {"blank inside the version", page(QString::number(Vemo::versionNumbers().major + 1) + ". 0"), 200,
         Mode::Complete, kUnavailable, "Please Try Again Later ..."},
        {"line ends only", page("\n \n"), 200, Mode::Complete, kUnavailable, "Please Try Again Later ..."},
        {"letters in the version", page(later() + "-beta"), 200, Mode::Complete, kUnavailable,
         "Please Try Again Later ..."},
        {"version of 32 characters", page("9." + QString(30, '0')), 200, Mode::Complete,
         "Version Available:  9." + QString(30, '0'),
         "\nVersion: 9." + QString(30, '0') + "\n\nFaster grids."},
        {"version of 33 characters", page("9." + QString(31, '0')), 200, Mode::Complete, kUnavailable,
         "Please Try Again Later ..."},
        {"33 characters between blanks", page(" 9." + QString(31, '0') + "\n"), 200, Mode::Complete,
         kUnavailable, "Please Try Again Later ..."},
        // Under the page's size limit, and a freeze of the whole program were it laid out.
        {"version of 900,000 digits", page(QString(900000, '9')), 200, Mode::Complete, kUnavailable,
         "Please Try Again Later ..."},
        {"empty page", "", 200, Mode::Complete, kUnavailable, "Please Try Again Later ..."},
        {"no version element", "<html><name>x</name></html>", 200, Mode::Complete, kUnavailable,
         "Please Try Again Later ..."},
        {"version without closing tag", "<version>" + later().toUtf8() + "\n", 200, Mode::Complete,
         kUnavailable, "Please Try Again Later ..."},
        {"closing tag first", "</version>" + later().toUtf8() + "<version>", 200, Mode::Complete,
         kUnavailable, "Please Try Again Later ..."},
        {"tags in other letter case",
         "<VERSION>" + later().toUtf8() +
             "</Version><URL>/f.zip</url><Name>Vemo Update</NAME>"
             "<description>Faster grids.</DESCRIPTION>",
         200, Mode::Complete, "Version Available:  " + later(), offerText},
        {"first of two versions", "<version>" + later().toUtf8() + "</version><version>0.1</version>", 200,
         Mode::Complete, "Version Available:  " + later(), "\nVersion: " + later() + "\n\n"},
        {"entities and markup stay as written",
         "<version>" + later().toUtf8() +
             "</version><name>A &amp; B <b>bold</b></name>"
             "<description>&lt;script&gt;</description>",
         200, Mode::Complete, "Version Available:  " + later(),
         "A &amp; B <b>bold</b>\nVersion: " + later() + "\n\n&lt;script&gt;"},
        {"not found", page(later()), 404, Mode::Complete, kUnavailable, "Please Try Again Later ..."},
        {"server error", page(later()), 500, Mode::Complete, kUnavailable, "Please Try Again Later ..."},
        {"time-out", page(later()), 200, Mode::Silent, kUnavailable, "Please Try Again Later ..."},
        {"closed half way", page(later()), 200, Mode::CloseHalfway, kUnavailable,
         "Please Try Again Later ..."},
        {"huge page", page(later()) + QByteArray(2 * 1024 * 1024, ' '), 200, Mode::Complete, kUnavailable,
         "Please Try Again Later ..."},
    };
    for (const Case& c : cases) {
        for (bool verbose : {true, false}) {
            // A case counts as an offer when its verbose heading starts with "Version Available".
            const bool offer = c.heading.startsWith("Version Available");
            QTest::addRow("%s, %s", c.name, verbose ? "verbose" : "silent")
                << c.body << c.status << int(c.mode) << verbose << (verbose || offer ? c.heading : QString())
                << (verbose || offer ? c.text : QString());
        }
    }
}

void TestAutoUpdate::check() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, mode);
    QFETCH(bool, verbose);
    QFETCH(QString, heading);
    QFETCH(QString, text);
    mServer->answers["/autoupdate/Vemo_osx.html"] = {status, body, Mode(mode)};
    // Only a server that never answers needs the short time-out, which ends the check in 3 s
    // instead of 60.
    if (Mode(mode) == Mode::Silent)
        cAutoUpdate::SETpPageTimeout(kSilentPageTimeoutMs);
    // Queued for the offer dialog. Picking Cancel keeps the download window from opening, which
    // the last step confirms.
    mBox->dialogs.choices << 1; // the offer's "Cancel"
    QVERIFY(checkForUpdates(verbose, nullptr));

    // The page is requested exactly once, whatever the outcome.
    QCOMPARE(mServer->requested, QStringList{"/autoupdate/Vemo_osx.html"});
    if (heading.isEmpty()) {
        QVERIFY(mBox->dialogs.entries.isEmpty());
        return;
    }
    QCOMPARE(mBox->dialogs.entries.size(), 1);
    const auto& shown = mBox->dialogs.entries[0];
    // Every dialog here is a "choose" with the Stop icon, whether or not it is an offer.
    QCOMPARE(shown.kind, QString("choose"));
    QCOMPARE(shown.icon, platform::MessageIcon::Stop);
    QCOMPARE(shown.heading, heading);
    if (heading.startsWith("Version Available")) {
        // Offers compare only the end of the text, so cases whose expected text leaves out the
        // name, starting at "\nVersion", still match.
        QVERIFY2(shown.text.endsWith(text), qPrintable(shown.text));
        QCOMPARE(shown.buttons, QStringList({"Download Now", "Cancel"}));
    } else {
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.buttons, QStringList{"Close"});
    }
    QVERIFY(!wAutoUpdate::existing());
}

void TestAutoUpdate::serverDown() {
    const QUrl base(mServer->base());
    // Resetting the server closes its listening port, so each check finds nothing there. A verbose
    // check shows one "unavailable" dialog; a silent one shows none.
    mServer.reset(); // nothing listens on that port now
    for (bool verbose : {true, false}) {
        // The dialog log is emptied before each pass, so the count belongs to that pass alone.
        mBox->dialogs.clear();
        QVERIFY(checkForUpdates(verbose, nullptr));
        QCOMPARE(mBox->dialogs.entries.size(), verbose ? 1 : 0);
        if (verbose)
            QCOMPARE(mBox->dialogs.entries[0].heading, kUnavailable);
    }
}

namespace {
// The three ways the window that asked for the check can go away.
enum class OwnerGoes { Deleted, Closed, ClosedDeletingItself };
}

// The window that asked goes while its page is still on the way (the user closed the main window
// or quit): the check ends without a dialog and uses nothing of the window afterwards.
void TestAutoUpdate::ownerGoneDuringFetch_data() {
    QTest::addColumn<int>("goes");
    QTest::newRow("deleted") << int(OwnerGoes::Deleted);
    QTest::newRow("closed") << int(OwnerGoes::Closed);
    QTest::newRow("closed, deleting itself") << int(OwnerGoes::ClosedDeletingItself);
}

void TestAutoUpdate::ownerGoneDuringFetch() {
    QFETCH(int, goes);
    // The silent page keeps the request open, so the owner can go while the fetch is pending. The
    // 3 s time-out then ends the check.
    mServer->answers["/autoupdate/Vemo_osx.html"] = {200, page(later()), Mode::Silent};
    cAutoUpdate::SETpPageTimeout(kSilentPageTimeoutMs);
    QPointer<QWidget> owner = new QWidget;
    if (OwnerGoes(goes) == OwnerGoes::ClosedDeletingItself)
        owner->setAttribute(Qt::WA_DeleteOnClose);
    owner->show();
    // The window goes from the event loop, once the server has the request.
    QTimer closer;
    // Fires every millisecond from the event loop that checkForUpdates runs. It acts only once the
    // server has logged the request and the owner still exists, then stops itself so it acts only
    // once.
    connect(&closer, &QTimer::timeout, this, [&] {
        if (!owner || mServer->requested.isEmpty())
            return;
        closer.stop();
        if (OwnerGoes(goes) == OwnerGoes::Deleted)
            delete owner;
        else
            owner->close();
    });
    closer.start(1);
    const bool ended = checkForUpdates(true, owner);
    // Deletes the owner in the case where it was only closed. In the other cases the QPointer is
    // already null, and deleting it does nothing.
    delete owner;
    QVERIFY(ended);
    QCOMPARE(mServer->requested, QStringList{"/autoupdate/Vemo_osx.html"});
    QCOMPARE(mBox->dialogs.entries.size(), 0);
    // The check is over: the next one runs.
    mServer->answers["/autoupdate/Vemo_osx.html"] = {200, page(own()), Mode::Complete};
    QVERIFY(checkForUpdates(true));
    QCOMPARE(mBox->dialogs.entries.size(), 1);
    QCOMPARE(mBox->dialogs.entries[0].heading, kLatest);
}

// The window answers input while the page comes: a check asked for meanwhile is the running one.
void TestAutoUpdate::checkAskedDuringCheckRefused() {
    mServer->answers["/autoupdate/Vemo_osx.html"] = {200, page(later()), Mode::Silent};
    cAutoUpdate::SETpPageTimeout(kSilentPageTimeoutMs);
    // The first check starts without waiting, and the silent server keeps it running.
    mCodebaseStd::sCheckForUpdates(true, nullptr);
    QVERIFY(cAutoUpdate::fChecking());
    // This wait covers the first check as well. One request and one "unavailable" dialog, from the
    // first check's time-out, show that the second request started nothing of its own.
    QVERIFY(checkForUpdates(true));
    QCOMPARE(mServer->requested, QStringList{"/autoupdate/Vemo_osx.html"});
    QCOMPARE(mBox->dialogs.entries.size(), 1);
    QCOMPARE(mBox->dialogs.entries[0].heading, kUnavailable);
}

// Choice 1 is Cancel and -1 closes the offer without a button. Choice 0 picks Download Now; with
// no save answer queued, the save dialog then counts as cancelled.
void TestAutoUpdate::offerDeclinedOrSaveCancelled_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("Cancel") << 1 << QStringList{"choose"};
    QTest::newRow("offer closed") << -1 << QStringList{"choose"};
    QTest::newRow("save dialog cancelled") << 0 << QStringList({"choose", "saveFile"});
}

void TestAutoUpdate::offerDeclinedOrSaveCancelled() {
    QFETCH(int, choice);
    QFETCH(QStringList, kinds);
    mServer->answers["/autoupdate/Vemo_osx.html"] = {200, page(later()), Mode::Complete};
    mBox->dialogs.choices << choice;
    QVERIFY(checkForUpdates(false, nullptr));
    QStringList shown;
    for (const auto& entry : mBox->dialogs.entries)
        shown << entry.kind;
    QCOMPARE(shown, kinds);
    if (kinds.size() == 2) {
        QCOMPARE(mBox->dialogs.entries[1].heading, QString("Select the Save Location"));
        // The proposed save path ends with the archive's file name.
        QVERIFY(mBox->dialogs.entries[1].text.endsWith("/Vemo_osx.zip"));
    }
    QVERIFY(!wAutoUpdate::existing());
    QCOMPARE(mServer->requested, QStringList{"/autoupdate/Vemo_osx.html"});
}

void TestAutoUpdate::startDownload(const LoopbackHttpServer::Answer& archive, const QString& target) {
    mServer->answers["/autoupdate/Vemo_osx.html"] = {200, page(later()), Mode::Complete};
    mServer->answers["/files/Vemo_osx.zip"] = archive;
    // Choice 0 is "Download Now", the first of the offer's two buttons.
    mBox->dialogs.choices << 0;
    mBox->dialogs.saveAnswers << target;
    QVERIFY(checkForUpdates(true, nullptr));
}

void TestAutoUpdate::downloadCompletes() {
    // 3 MiB plus 17 bytes, filled with the pattern i * 7 so that a lost or misplaced chunk would
    // change the saved content.
    QByteArray archive(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (int i = 0; i < archive.size(); ++i)
        archive[i] = char(i * 7);
    const QString target = mSaveDir->filePath("Vemo_osx.zip");
    startDownload({200, archive, Mode::Complete}, target);

    QPointer<wAutoUpdate> window = wAutoUpdate::existing();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("Downloading ..."));
    QCOMPARE(window->findChild<QLabel*>("stTitle")->text(), QString("Vemo Update"));
    // The window closes itself once the archive is saved.
    QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
    QCOMPARE(mServer->requested, QStringList({"/autoupdate/Vemo_osx.html", "/files/Vemo_osx.zip"}));
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll() == archive);
    QCOMPARE(filesIn(mSaveDir->path()), QStringList{"Vemo_osx.zip"});
    QCOMPARE(mBox->dialogs.entries.size(), 2); // the offer and the save dialog, nothing after
}

void TestAutoUpdate::downloadProgressAndCancel_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("halfway");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("one of two, Cancel") << 2 * 1048576 << "1MB of 2 MB" << false;
    QTest::newRow("half a million of a million, close box") << 1000000 << "0.48MB of 0.95 MB" << true;
}

void TestAutoUpdate::downloadProgressAndCancel() {
    QFETCH(int, size);
    QFETCH(QString, halfway);
    QFETCH(bool, closeBox);
    const QString target = mSaveDir->filePath("Vemo_osx.zip");
    startDownload({200, QByteArray(size, 'z'), Mode::StallHalfway}, target);
    QPointer<wAutoUpdate> window = wAutoUpdate::existing();
    QVERIFY(window);
    auto* progress = window->findChild<QLabel*>("stProgress");
    auto* bar = window->findChild<QProgressBar*>("pbDownload");
    QTRY_COMPARE_WITH_TIMEOUT(progress->text(), halfway, 10000);
    QCOMPARE(bar->maximum(), size);
    QCOMPARE(bar->value(), size / 2);
    if (closeBox)
        window->close();
    else
        window->findChild<QPushButton*>("btnCancel")->click();
    QTRY_VERIFY(!window);
    // Cancelling a download leaves no file, partial or otherwise, in the save folder.
    QCOMPARE(filesIn(mSaveDir->path()), QStringList());
}

void TestAutoUpdate::downloadFails_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::newRow("not found") << 404 << int(Mode::Complete) << "Error: 404";
    QTest::newRow("server error") << 500 << int(Mode::Complete) << "Error: 500";
    // A connection closed half way shows the QNetworkReply error number in the title.
    QTest::newRow("closed half way") << 200 << int(Mode::CloseHalfway)
                                     << "Error: " + QString::number(QNetworkReply::RemoteHostClosedError);
}

void TestAutoUpdate::downloadFails() {
    QFETCH(int, status);
    QFETCH(int, mode);
    QFETCH(QString, title);
    const QString target = mSaveDir->filePath("Vemo_osx.zip");
    startDownload({status, QByteArray(1048576, 'e'), Mode(mode)}, target);
    QPointer<wAutoUpdate> window = wAutoUpdate::existing();
    QVERIFY(window);
    auto* stTitle = window->findChild<QLabel*>("stTitle");
    QTRY_COMPARE_WITH_TIMEOUT(stTitle->text(), title, 10000);
    QCOMPARE(filesIn(mSaveDir->path()), QStringList());
    // The window stays with its bar and text until the user cancels: it is still there after the
    // event loop ran a while (a fixed span, for what must not happen).
    QTest::qWait(50);
    QVERIFY(window);
    if (Mode(mode) == Mode::CloseHalfway)
        QCOMPARE(window->findChild<QLabel*>("stProgress")->text(), QString("0.5MB of 1 MB"));
    window->findChild<QPushButton*>("btnCancel")->click();
    QTRY_VERIFY(!window);
    // Failures show only in the window, never as message dialogs.
    QVERIFY(mBox->dialogs.messages().isEmpty());
}

void TestAutoUpdate::failedDownloadKeepsEarlierFile() {
    const QString target = mSaveDir->filePath("Vemo_osx.zip");
    {
        // A file already at the save path before the download starts.
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier archive");
    }
    startDownload({200, QByteArray(1048576, 'e'), Mode::CloseHalfway}, target);
    QPointer<wAutoUpdate> window = wAutoUpdate::existing();
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QLabel*>("stTitle")->text().startsWith("Error: "), 10000);
    window->close();
    QTRY_VERIFY(!window);
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The failed download leaves the earlier file's bytes in place, and no other file beside it.
    QCOMPARE(kept.readAll(), QByteArray("earlier archive"));
    QCOMPARE(filesIn(mSaveDir->path()), QStringList{"Vemo_osx.zip"});
}

void TestAutoUpdate::archiveFromElsewhereRefused() {
    // The archive address points to another host. The window opens and refuses at once, and only
    // the page was requested.
    mServer->answers["/autoupdate/Vemo_osx.html"] = {200, page(later(), "http://127.0.0.2:1/x.zip"),
                                                     Mode::Complete};
    mBox->dialogs.choices << 0;
    mBox->dialogs.saveAnswers << mSaveDir->filePath("Vemo_osx.zip");
    QVERIFY(checkForUpdates(true, nullptr));
    QPointer<wAutoUpdate> window = wAutoUpdate::existing();
    QVERIFY(window);
    QCOMPARE(window->findChild<QLabel*>("stTitle")->text(), kRefused);
    QCOMPARE(mServer->requested, QStringList{"/autoupdate/Vemo_osx.html"});
    QCOMPARE(filesIn(mSaveDir->path()), QStringList());
}

void TestAutoUpdate::downloadWindowDesign_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("cancelHeight");
    // Cancel is 20 high under "M" and 30 under "L".
    QTest::newRow("M") << "M" << 20;
    QTest::newRow("L makes Cancel taller") << "L" << 30;
}

void TestAutoUpdate::downloadWindowDesign() {
    QFETCH(QString, platform);
    QFETCH(int, cancelHeight);
    mCodeBaseGlv::SETpPlatform(platform);
    // Asking for the window without a download still shows it, and a second request returns the
    // same one.
    wAutoUpdate* window = wAutoUpdate::instance();
    QCOMPARE(wAutoUpdate::instance(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Downloading ..."));
    QCOMPARE(window->size(), QSize(400, 160));
    // Equal minimum and maximum sizes fix the window at 400 by 160.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    auto* title = window->findChild<QLabel*>("stTitle");
    QCOMPARE(title->geometry(), QRect(20, 38, 360, 20));
    QVERIFY(title->font().bold());
    // The title carries text from the page's name, so plain text keeps any markup in it from being
    // interpreted.
    QCOMPARE(title->textFormat(), Qt::PlainText);
    auto* bar = window->findChild<QProgressBar*>("pbDownload");
    QCOMPARE(bar->geometry(), QRect(20, 70, 360, 20));
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(window->findChild<QLabel*>("stProgress")->geometry(), QRect(20, 92, 360, 20));
    auto* cancel = window->findChild<QPushButton*>("btnCancel");
    QCOMPARE(cancel->text(), QString("Cancel"));
    QCOMPARE(cancel->geometry(), QRect(300, 124, 80, cancelHeight));
    QVERIFY(!cancel->isDefault());
    // A window without a download only closes.
    QPointer<wAutoUpdate> gone = window;
    // Cancel with no download running closes the window and deletes it.
    cancel->click();
    QTRY_VERIFY(!gone);
}

VEMO_TEST_MAIN(TestAutoUpdate)
#include "tst_autoupdate.moc"
