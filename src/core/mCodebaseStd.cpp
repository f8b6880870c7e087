/*
 * Gathers the program's shared helpers: message boxes that badge the dock icon while they show,
 * mail links to addresses built from the program's name, platform and version, speech and window
 * transitions governed by the general settings, and a SQL history feed. The update check, the
 * version lines and the history listener are hooks set from outside, and each does nothing while
 * it is unset. SQL history given before a listener exists is queued and handed to the first one
 * that subscribes. sResetAll clears the queued history and the mail domain that was set.
 */
#include "core/mCodebaseStd.h"

#include "core/mCodeBaseGlv.h"
#include "core/mGeneralSettings.h"
#include "core/mProgramInfo.h"
#include "core/tSpeech.h"
#include "platform/Dialogs.h"
#include "platform/DockBadge.h"
#include "platform/WindowTransition.h"

#include <QDateTime>
#include <QUrl>

#include <utility>

namespace mCodebaseStd {
namespace {
const QString kInformationHeading = QStringLiteral("INFORMATION:");
const QString kNoMailProgram = QStringLiteral("No Mail Program Could Be Opened ...");
const QString kWriteTo = QStringLiteral("Please Write to:  ");
const QString kDefaultMailDomain = QStringLiteral("vemo-db.org");
// Empty means unset: fMailDomain then falls back to the environment and then to the default.
QString pMailDomain;
// Empty functions until their setters run; the calls that use them check them first.
UpdateCheck gUpdateCheck;
VersionLinesSource gVersionLines;
SQLHistoryListener gHistoryListener;
// Oldest first; the drawer gets them newest first.
QStringList gWaitingHistory;

// The badge's top left corner on the icon's picture.
constexpr int kBadgeLeft = 15;
constexpr int kBadgeTop = 16;

// Above normal (10 where 5 is normal), below the export threads (20).
constexpr QThread::Priority kSpeechPriority = QThread::HighPriority;

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "name.platform-version-<ending>@domain", all in lower case.
QString fMailAddress(const QString& ending) {
    // For example, program "App", platform "M" and ending "support" give
    // "app.m-<version>-support@<domain>", where the domain comes from fMailDomain.
    return (mProgramInfo::GETpProgramName() + "." + mCodeBaseGlv::GETpPlatform() + "-" +
            mProgramInfo::GETpProgramVersion() + "-" + ending + "@" + fMailDomain())
        .toLower();
}

QUrl mailLink(const QString& address) {
    // The address becomes the path of a mailto link with no query; sEmailBugReport adds one
    // itself.
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(address);
    return link;
}

// Hands a mail link to the desktop; when no mail program takes it, the user learns where to write.
void handOffMail(const QUrl& link, const QString& address) {
    // openUrl returning false is taken to mean no program accepted the link.
    if (!platform::dialogs().openUrl(link))
        sDisplayWarningMessage(kNoMailProgram + EndOfLine + kWriteTo + address);
}

// Query values are encoded whole, so that "&", "=", "+" or "#" in a report cannot end a field early.
QString encodedField(const QString& name, const QString& value) {
    return name + "=" + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

void showMessage(platform::MessageIcon icon, const QString& heading, const QString& text) {
    // The badge is drawn before message() is called and reset once it returns.
    if (icon == platform::MessageIcon::Note)
        sDrawNoteIconDock();
    else
        sDrawCautionIconDock();
    platform::dialogs().message(icon, heading, text);
    sResetDockIcon();
}
} // namespace

void sSetFileNameConstants() {
    const QString name = mProgramInfo::GETpProgramName();
    mCodeBaseGlv::SETpScreenSettingsFileName(name + "_ScreenSettings.r10");
    mCodeBaseGlv::SETpGeneralSettingsFileName(name + "_GeneralSettings.r10");
    mCodeBaseGlv::SETpLocalCacheFileName(name + "_LocalCache.r10");
    mCodeBaseGlv::SETpKeywordsFileName(name + "_Keywords.r10");
}

void sSetPlatformVariable() {
    mCodeBaseGlv::SETpPlatform(QStringLiteral("M"));
}

QString fParseXMLTypeFile(const QString& source, const QString& tag) {
    const qsizetype open = source.indexOf("<" + tag + ">", 0, Qt::CaseInsensitive);
    const qsizetype close = source.indexOf("</" + tag + ">", 0, Qt::CaseInsensitive);
    // A line without both tags, or with them the wrong way round, holds no value.
    if (open < 0 || close < 0)
        return QString();
    // For example, source "<Host>db1</Host>" and tag "Host" give open 0, close 9 and start 0 + 4 +
    // 2 = 6, so the result is mid(6, 3), "db1". Only the first match of each tag counts, and case
    // is ignored.
    const qsizetype start = open + tag.size() + 2;
    if (close < start)
        return QString();
    return source.mid(start, close - start);
}

void sDisplayInformationMessage(const QString& text) {
    showMessage(platform::MessageIcon::Note, kInformationHeading, text);
}

void sDisplayWarningMessage(const QString& text) {
    showMessage(platform::MessageIcon::Caution, platform::kWarningHeading, text);
}

void sDrawNoteIconDock() {
    // The dock badges are drawn only on platform "M", the value sSetPlatformVariable sets.
    if (mCodeBaseGlv::GETpPlatform() == "M")
        platform::drawBadge(platform::Badge::Note, kBadgeLeft, kBadgeTop);
}

void sDrawCautionIconDock() {
    if (mCodeBaseGlv::GETpPlatform() == "M")
        platform::drawBadge(platform::Badge::Caution, kBadgeLeft, kBadgeTop);
}

void sResetDockIcon() {
    if (mCodeBaseGlv::GETpPlatform() == "M")
        platform::resetBadge();
}

QString fMailDomain() {
    // The order of choice is the set domain, then VEMO_MAIL_DOMAIN, then kDefaultMailDomain.
    if (!pMailDomain.isEmpty())
        return pMailDomain;
    const QString fromEnvironment = qEnvironmentVariable("VEMO_MAIL_DOMAIN");
    return fromEnvironment.isEmpty() ? kDefaultMailDomain : fromEnvironment;
}

void SETpMailDomain(const QString& domain) {
    pMailDomain = domain;
}

QString fSupportAddress() {
    return fMailAddress(QStringLiteral("support"));
}

QString fPleaseContactLine() {
    return "Please Contact:  " + fSupportAddress() + " ...";
}

void sSpeakText(const QString& text) {
    // The text goes through the shared setting, and each call starts a new tSpeech thread at
    // kSpeechPriority.
    mCodeBaseGlv::SETpSpeechText(text);
    auto* thread = new tSpeech();
    thread->start(kSpeechPriority);
}

void sSpeakOnRequest(const QString& text) {
    // On platform "L" the user gets a warning instead of speech.
    if (mCodeBaseGlv::GETpPlatform() == QLatin1String("L"))
        sDisplayWarningMessage(QStringLiteral("Sorry: Speech is Not Supported on Linux ..."));
    else
        sSpeakText(text);
}

void sSpeakText_IfSet(const QString& text) {
    // Unlike screen effects, speech needs the setting to be "TRUE" exactly, with case ignored; an
    // empty value keeps it silent.
    if (sameText(mGeneralSettings::GETpUseSpeech(), QStringLiteral("TRUE")))
        sSpeakText(text);
}

void sFXWindowTransition(const QString& effect, const QString& direction, int32_t seconds,
                         int32_t reportFailure, QWidget* window, std::function<void()> finished) {
    // Captures `finished` by reference, which holds because goOn runs only before this function
    // returns.
    const auto goOn = [&finished] {
        if (finished)
            finished();
    };
    // Only an explicit "FALSE" switches effects off; a fresh preferences file leaves them on.
    if (sameText(mGeneralSettings::GETpUseScreenEffects(), QStringLiteral("FALSE"))) {
        goOn();
        return;
    }
    platform::TransitionRequest request;
    request.window = window;
    // An effect or direction that matches none of these names leaves the request's own default.
    if (sameText(effect, QStringLiteral("WarpFade")))
        request.type = platform::kTransitionWarpFade;
    else if (sameText(effect, QStringLiteral("Flip")))
        request.type = platform::kTransitionFlip;
    else if (sameText(effect, QStringLiteral("Cube")))
        request.type = platform::kTransitionCube;
    if (sameText(direction, QStringLiteral("Up")))
        request.option = platform::kDirectionUp;
    else if (sameText(direction, QStringLiteral("Down")))
        request.option = platform::kDirectionDown;
    else if (sameText(direction, QStringLiteral("Left")))
        request.option = platform::kDirectionLeft;
    else if (sameText(direction, QStringLiteral("Right")))
        request.option = platform::kDirectionRight;
    // When play accepts the request, it takes `finished`, so goOn is skipped and `finished` is
    // never run twice from here.
    if (platform::transitions().play(request, seconds, finished))
        return;
    // Only the value 1 asks for a warning, and the caller goes on either way.
    if (reportFailure == 1)
        sDisplayWarningMessage(kTransitionFailedMessage);
    goOn();
}

void sCheckForUpdates(bool verbose, QWidget* owner) {
    if (gUpdateCheck)
        gUpdateCheck(owner, kUpdateProductKey, verbose);
}

void SETpUpdateCheck(UpdateCheck check) {
    gUpdateCheck = std::move(check);
}

void sSendFeedback() {
    const QString address = fMailAddress(QStringLiteral("feedback"));
    handOffMail(mailLink(address), address);
}

void sEmailSupport() {
    handOffMail(mailLink(fSupportAddress()), fSupportAddress());
}

void sEmailBugReport(const QString& reportText) {
    // The body holds the report, a blank line, then each version line ending in a newline.
    QString body = reportText + "\n\n";
    if (gVersionLines)
        for (const QString& line : gVersionLines())
            body += line + "\n";
    QUrl link = mailLink(fSupportAddress());
    // The fields are already percent-encoded, so StrictMode keeps QUrl from reading them again; cc
    // is sent empty.
    link.setQuery(encodedField(QStringLiteral("cc"), QString()) + "&" +
                      encodedField(QStringLiteral("subject"), kBugReportSubject) + "&" +
                      encodedField(QStringLiteral("body"), body),
                  QUrl::StrictMode);
    handOffMail(link, fSupportAddress());
}

void SETpVersionLinesSource(VersionLinesSource source) {
    gVersionLines = std::move(source);
}

double fStartTimerValue() {
    // Whole seconds, so fElaspsedTimerValue gives whole seconds too.
    return double(QDateTime::currentSecsSinceEpoch());
}

double fElaspsedTimerValue(double start) {
    return fStartTimerValue() - start;
}

QString fCheckAndFilterUserInput(const QString& text) {
    // Trailing spaces are skipped only to find the last character, and text without a final ';'
    // comes back unchanged. For example, "SELECT 1;  " gives end 9 and returns left(8), "SELECT
    // 1", and "x;;" loses only one semicolon.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    if (end == 0 || text.at(end - 1) != u';')
        return text;
    return text.left(end - 1);
}

void sUpdateSQLHistory(const QString& sqlText) {
    // With no listener, entries queue in gWaitingHistory.
    if (gHistoryListener)
        gHistoryListener(sqlText);
    else
        gWaitingHistory.append(sqlText);
}

QStringList sListenToSQLHistory(SQLHistoryListener listener) {
    gHistoryListener = std::move(listener);
    // The queue is emptied, then returned newest first: A given before B comes back as B, A.
    const QStringList waiting = std::exchange(gWaitingHistory, QStringList());
    return QStringList(waiting.crbegin(), waiting.crend());
}

void sStopListeningToSQLHistory() {
    // Once this has run, new history queues again until the next listener.
    gHistoryListener = nullptr;
}

void sResetAll() {
    // The hooks and the listener keep their values.
    gWaitingHistory.clear();
    pMailDomain.clear();
}

} // namespace mCodebaseStd
