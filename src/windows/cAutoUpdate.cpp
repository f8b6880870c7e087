#include "windows/cAutoUpdate.h"

#include "core/mCodebaseStd.h"
#include "core/mProgramInfo.h"
#include "platform/Dialogs.h"
#include "platform/Modals.h"
#include "windows/wAutoUpdate.h"

#include <QNetworkReply>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <limits>

namespace {
constexpr int kDefaultPageTimeoutMs = 5000;
// An update page is a few lines; anything far larger is not one.
constexpr qint64 kMaxPageBytes = 1024 * 1024;

const QString kVersionDownloadFor = QStringLiteral("Version Download for ");
const QString kCurrentlyUnavailable = QStringLiteral("Currently Unavailable ...");
const QString kTryAgainLater = QStringLiteral("Please Try Again Later ...");
const QString kLatestVersion = QStringLiteral("You Currently Have the Latest Version ...");
const QString kTryAgainLaterDate = QStringLiteral("Please Try Again at a Later Date ...");
const QString kClose = QStringLiteral("Close");
const QString kVersionAvailable = QStringLiteral("Version Available:  ");
const QString kVersionLabel = QStringLiteral("Version: ");
const QString kDownloadNow = QStringLiteral("Download Now");
const QString kSaveLocationPrompt = QStringLiteral("Select the Save Location");
const QString kErrorPrefix = QStringLiteral("Error: ");
const QString kAddressRefused = QStringLiteral("Error: The download address was refused");
const QString kNoUpdateAddress = QStringLiteral("No Update Address Is Set ...");
const QString kHowToSetAddress =
    QStringLiteral("Set VEMO_UPDATE_BASE to the address of your update server, as the README describes.");
const QString kCut = QStringLiteral(" ...");
// What the offer shows of the page's name and description: enough for any real update, and a
// dialog that fits on the screen whatever the page holds.
constexpr qsizetype kMaxNameChars = 200;
constexpr qsizetype kMaxDescriptionChars = 2000;
constexpr qsizetype kMaxDescriptionLines = 20;

bool gChecking = false;

QUrl gBaseOverride;
int gPageTimeoutMs = kDefaultPageTimeoutMs;

// A version is a short run of numbers and dots ("1.0.4"); anything longer is no version, so that
// no page can make the offer lay out a text of any length.
constexpr qsizetype kMaxVersionChars = 32;

// A version's numbers as digit strings without leading zeros, or nothing when it is not a version.
std::optional<QStringList> versionNumbers(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    if (text.size() > kMaxVersionChars || !form.match(text).hasMatch())
        return std::nullopt;
    QStringList numbers = text.split(u'.');
    for (QString& n : numbers) {
        while (n.size() > 1 && n.startsWith(u'0'))
            n.remove(0, 1);
    }
    return numbers;
}

// Compares two digit strings without leading zeros as numbers of any length.
int compareNumbers(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// A request that follows redirects only while they stay on the address's own scheme, host and port;
// any other redirect ends the reply with an error.
QNetworkReply* guardedGet(QNetworkAccessManager& network, const QUrl& url) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, url](const QUrl& target) {
        const QUrl next = url.resolved(target);
        if (next.scheme() == url.scheme() && next.host() == url.host() && next.port() == url.port())
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    return reply;
}

QString megabytes(qint64 bytes) {
    const double rounded = std::round(double(bytes) / 1048576.0 * 100.0) / 100.0;
    return QString::number(rounded, 'g', 15);
}
} // namespace

cAutoUpdate::cAutoUpdate(QObject* parent) : QObject(parent) {}

cAutoUpdate::~cAutoUpdate() {
    if (mPage) {
        disconnect(mPage, nullptr, this, nullptr);
        mPage->abort();
    }
    if (mChecking)
        gChecking = false;
    Close();
}

void cAutoUpdate::sRegisterUpdateCheck() {
    mCodebaseStd::SETpUpdateCheck([](QWidget* owner, const QString& key, bool verbose) {
        (new cAutoUpdate)->sCheckVersion(owner, key, verbose);
    });
}

QUrl cAutoUpdate::fUpdateBaseAddress() {
    if (gBaseOverride.isValid())
        return gBaseOverride;
    return QUrl(qEnvironmentVariable("VEMO_UPDATE_BASE"));
}

QString cAutoUpdate::fShownText(const QString& text, qsizetype maxChars, qsizetype maxLines) {
    QString shown = text.left(maxChars);
    qsizetype lineEnd = -1;
    for (qsizetype line = 0; line < maxLines; ++line) {
        lineEnd = shown.indexOf(u'\n', lineEnd + 1);
        if (lineEnd < 0)
            break;
    }
    if (lineEnd >= 0)
        shown.truncate(lineEnd);
    return shown.size() < text.size() ? shown + kCut : shown;
}

void cAutoUpdate::SETpUpdateBaseAddress(const QUrl& base) {
    gBaseOverride = base;
}

void cAutoUpdate::SETpPageTimeout(int ms) {
    gPageTimeoutMs = ms > 0 ? ms : kDefaultPageTimeoutMs;
}

bool cAutoUpdate::fIsVersion(const QString& text) {
    return versionNumbers(text).has_value();
}

bool cAutoUpdate::fIsLaterVersion(const QString& candidate, const QString& current) {
    const auto offered = versionNumbers(candidate);
    const auto own = versionNumbers(current);
    if (!offered || !own)
        return false;
    for (qsizetype i = 0; i < std::max(offered->size(), own->size()); ++i) {
        const int order =
            compareNumbers(offered->value(i, QStringLiteral("0")), own->value(i, QStringLiteral("0")));
        if (order != 0)
            return order > 0;
    }
    return false;
}

QString cAutoUpdate::fProgressText(qint64 received, qint64 total) {
    return megabytes(received) + "MB of " + megabytes(total) + " MB";
}

QString cAutoUpdate::fParseKey(const QString& key, const QString& page) const {
    return mCodebaseStd::fParseXMLTypeFile(page, key);
}

void cAutoUpdate::sCheckVersion(QWidget* window, const QString& key, bool verbose) {
    // The window answers input while the page is fetched; a check asked for meanwhile is refused.
    if (gChecking) {
        deleteLater();
        return;
    }
    gChecking = mChecking = true;
    mOwner = window;
    mHadOwner = window != nullptr;
    mOwnerShown = window && window->isVisible();
    mKey = key;
    mVerbose = verbose;
    if (window) {
        // A window that goes ends its check at once: nothing is shown or used for it afterwards.
        connect(window, &QObject::destroyed, this, [this] {
            mOwner.clear();
            if (mPage)
                mPage->abort();
        });
    }
    if (fUpdateBaseAddress().isEmpty()) {
        // No update server is configured: nothing to ask, and only a check the user asked for
        // says so.
        if (verbose)
            platform::dialogs().choose(window, platform::MessageIcon::Stop, fHeading() + kNoUpdateAddress,
                                       kHowToSetAddress, {kClose});
        sCheckEnded();
        return;
    }
    sFetchPage();
}

bool cAutoUpdate::fChecking() {
    return gChecking;
}

QString cAutoUpdate::fHeading() const {
    return kVersionDownloadFor + mKey.toUpper() + mCodebaseStd::EndOfLine;
}

bool cAutoUpdate::fOwnerGone() const {
    return mHadOwner && (!mOwner || (mOwnerShown && !mOwner->isVisible()));
}

// The check goes on from the reply's end: the page, a failure or the time-out. Only a complete
// answer with status 200 counts; anything else is an empty page.
void cAutoUpdate::sFetchPage() {
    QUrl url = fUpdateBaseAddress();
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + "/autoupdate/" + mKey + ".html");

    QNetworkReply* reply = guardedGet(mNetwork, url);
    mPage = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        if (received > kMaxPageBytes) {
            mPageTooLarge = true;
            reply->abort();
        }
    });
    QTimer::singleShot(gPageTimeoutMs, reply, [reply] { reply->abort(); });
    connect(reply, &QNetworkReply::finished, this, [this] {
        // The check's dialogs never come over another dialog on screen: after it.
        platform::sWhenNoModal([self = QPointer<cAutoUpdate>(this)] {
            if (self)
                self->sPageArrived();
        });
    });
}

void cAutoUpdate::sPageArrived() {
    if (!mPage)
        return;
    const int status = mPage->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool complete = !mPageTooLarge && mPage->error() == QNetworkReply::NoError && status == 200;
    const QString page = complete ? QString::fromUtf8(mPage->readAll()) : QString();
    mPage->deleteLater();
    mPage = nullptr;
    const QPointer<cAutoUpdate> self(this);
    if (!fOwnerGone())
        sOfferUpdate(page);
    // A dialog's event loop may have seen the checker go with its download window.
    if (self)
        sCheckEnded();
}

void cAutoUpdate::sOfferUpdate(const QString& page) {
    QWidget* window = mOwner;
    // Pages often put the version on a line of its own or leave a blank after it; those are not
    // part of the version, and are trimmed before the version's bound and form are checked.
    UpdateVersion = fParseKey(QStringLiteral("version"), page).trimmed();
    if (!fIsVersion(UpdateVersion)) {
        if (mVerbose)
            platform::dialogs().choose(window, platform::MessageIcon::Stop,
                                       fHeading() + kCurrentlyUnavailable, kTryAgainLater, {kClose});
        return;
    }
    if (!fIsLaterVersion(UpdateVersion, mProgramInfo::GETpProgramVersion())) {
        if (mVerbose)
            platform::dialogs().choose(window, platform::MessageIcon::Stop, fHeading() + kLatestVersion,
                                       kTryAgainLaterDate, {kClose});
        return;
    }
    UpdateURL = fParseKey(QStringLiteral("url"), page);
    UpdateName = fShownText(fParseKey(QStringLiteral("name"), page), kMaxNameChars, 1);
    UpdateDescription = fShownText(fParseKey(QStringLiteral("description"), page), kMaxDescriptionChars,
                                   kMaxDescriptionLines);
    const QString& eol = mCodebaseStd::EndOfLine;
    const QPointer<cAutoUpdate> self(this);
    const int answer = platform::dialogs().choose(
        nullptr, platform::MessageIcon::Stop, kVersionAvailable + UpdateVersion,
        UpdateName + eol + kVersionLabel + UpdateVersion + eol + eol + UpdateDescription,
        {kDownloadNow, platform::kCancelCaption});
    if (!self || answer != 0 || fOwnerGone())
        return;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    SaveItem = platform::dialogs().saveFile(mOwner, kSaveLocationPrompt, desktop + "/" + mKey + ".zip");
    if (!self || SaveItem.isEmpty() || fOwnerGone())
        return;
    sUpdate(SaveItem, mOwner);
}

// The check is over; a started download belongs to its download window from then on.
void cAutoUpdate::sCheckEnded() {
    if (mChecking) {
        mChecking = false;
        gChecking = false;
    }
    if (!mDownloadStarted)
        deleteLater();
}

// The archive may come over https, or from where the update pages themselves come from.
bool cAutoUpdate::fAllowedDownload(const QUrl& url) const {
    const QUrl base = fUpdateBaseAddress();
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == base.scheme() && url.host() == base.host() && url.port() == base.port();
}

void cAutoUpdate::sUpdate(const QString& file, QWidget*) {
    wAutoUpdate* window = wAutoUpdate::instance();
    window->Associate(this);
    mDownloadStarted = true;
    window->setTitle(UpdateName);

    const QUrl url = fUpdateBaseAddress().resolved(QUrl(UpdateURL));
    if (!fAllowedDownload(url)) {
        sShowRefused();
        return;
    }
    // The archive is written beside its final name and takes that name only when it is complete.
    mTarget = std::make_unique<QSaveFile>(file);
    if (!mTarget->open(QIODevice::WriteOnly)) {
        const int code = mTarget->error();
        mTarget.reset();
        Event_Error(code);
        return;
    }
    mReceived = 0;
    mDownload = guardedGet(mNetwork, url);
    connect(mDownload, &QNetworkReply::readyRead, this, &cAutoUpdate::writeArrived);
    connect(mDownload, &QNetworkReply::finished, this, &cAutoUpdate::downloadFinished);
}

void cAutoUpdate::writeArrived() {
    if (!mDownload || !mTarget)
        return;
    const QByteArray data = mDownload->readAll();
    if (data.isEmpty())
        return;
    if (mTarget->write(data) == data.size()) {
        // Counted here, as each chunk is written: the reply's own progress signal comes in bursts.
        mReceived += data.size();
        const QVariant length = mDownload->header(QNetworkRequest::ContentLengthHeader);
        Event_ReceiveProgress(mReceived, length.isValid() ? length.toLongLong() : -1);
        return;
    }
    const int code = mTarget->error();
    Close();
    Event_Error(code);
}

void cAutoUpdate::downloadFinished() {
    writeArrived();
    if (!mDownload)
        return; // a failed write has already reported
    const int status = mDownload->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = mDownload->error();
    if (error == QNetworkReply::NoError && status == 200 && mTarget->commit()) {
        mDownload->deleteLater();
        mDownload = nullptr;
        mTarget.reset();
        Event_DownloadComplete();
        return;
    }
    if (error == QNetworkReply::OperationCanceledError) {
        // Only a redirect away from the archive's address ends a download this way.
        Close();
        sShowRefused();
        return;
    }
    // An answer other than 200 is no archive: say which status it was.
    const int code = status > 0 && status != 200       ? status
                     : error != QNetworkReply::NoError ? int(error)
                                                       : int(mTarget->error());
    Close();
    Event_Error(code);
}

void cAutoUpdate::Close() {
    if (mDownload) {
        disconnect(mDownload, nullptr, this, nullptr);
        mDownload->abort();
        mDownload->deleteLater();
        mDownload = nullptr;
    }
    if (mTarget) {
        mTarget->cancelWriting();
        mTarget.reset();
    }
}

void cAutoUpdate::Event_ReceiveProgress(qint64 received, qint64 total) {
    wAutoUpdate* window = wAutoUpdate::existing();
    if (!window || window->GETpUpdater() != this)
        return;
    const qint64 knownTotal = std::max<qint64>(total, 0);
    // The bar counts in int: scale very large archives down to fit.
    const qint64 scale = knownTotal / std::numeric_limits<int>::max() + 1;
    window->setProgress(int(knownTotal / scale), int(std::min(received, knownTotal) / scale),
                        fProgressText(received, knownTotal));
}

void cAutoUpdate::Event_DownloadComplete() {
    wAutoUpdate* window = wAutoUpdate::existing();
    if (window && window->GETpUpdater() == this)
        window->close();
}

void cAutoUpdate::Event_Error(int code) {
    sShowError(kErrorPrefix + QString::number(code));
}

void cAutoUpdate::sShowRefused() {
    sShowError(kAddressRefused);
}

void cAutoUpdate::sShowError(const QString& text) {
    wAutoUpdate* window = wAutoUpdate::existing();
    if (window && window->GETpUpdater() == this)
        window->setTitle(text);
}
