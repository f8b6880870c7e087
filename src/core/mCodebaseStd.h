#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QWidget;

// Shared routines of the program: file names and platform code, the tag parser of the preference
// files, the information and warning message boxes, speech and window transitions, the update
// check, mail links, the stopwatch, the SQL text filters and the SQL history feed.
namespace mCodebaseStd {

// The line end that joins the lines of the program's messages and files.
inline const QString EndOfLine = QStringLiteral("\n");
// "WARNING: ": the heading line of the warnings the program words itself.
inline const QString kWarningLine = QStringLiteral("WARNING: ");
// "Invalid SQL ...": the first line of the warning of an SQL routine that failed, in the local
// store and in both engines' sessions.
inline const QString kInvalidSql = QStringLiteral("Invalid SQL ...");
// What a keywords file that cannot be read shows, at start-up and from the loader.
inline const QString kKeywordsErrorText =
    kWarningLine + EndOfLine + "An Error Occurred Loading the Keywords File ...";

void sSetFileNameConstants();
void sSetPlatformVariable();

// The text between <tag> and </tag> in source; tags match without regard to letter case.
QString fParseXMLTypeFile(const QString& source, const QString& tag);

// Modal message boxes headed "INFORMATION:" and "WARNING:", with a badge on the program's icon
// while they show.
void sDisplayInformationMessage(const QString& text);
void sDisplayWarningMessage(const QString& text);
void sDrawNoteIconDock();
void sDrawCautionIconDock();
void sResetDockIcon();

// The maker's mail domain (a setting: VEMO_MAIL_DOMAIN, else the program's own).
QString fMailDomain();
void SETpMailDomain(const QString& domain);
// The support address, e.g. vemo.m-1.0.0-support@<domain>, in lower case without "mailto:".
QString fSupportAddress();
// "Please Contact:  " + the support address + " ...": the closing line of start-up warnings.
QString fPleaseContactLine();

// Reads the text aloud without waiting for it; texts are spoken one after the other, in order.
void sSpeakText(const QString& text);
// The Speak buttons: reads the text aloud, or on Linux, where speech is not offered, says so
// ("Sorry: Speech is Not Supported on Linux ...").
void sSpeakOnRequest(const QString& text);
// As sSpeakText, only when the user has speech switched on.
void sSpeakText_IfSet(const QString& text);
// Plays "Flip", "Cube" or "WarpFade" towards "Up", "Down", "Left" or "Right" on the window for the
// given seconds, unless screen effects are off, and returns at once; `finished` runs when it has run
// (the window may have gone by then), or at once, before this returns, when none plays. A transition
// the display cannot show is skipped; with reportFailure 1 the user is told, before `finished` runs.
void sFXWindowTransition(const QString& effect, const QString& direction, int32_t seconds,
                         int32_t reportFailure, QWidget* window, std::function<void()> finished = {});
inline const QString kTransitionFailedMessage = QStringLiteral("CGS Transition Failed ...");

// Asks the update server for a newer version; a silent check shows a dialog only when there is one.
// The check itself is the update checker's, which registers it at start-up; without one nothing
// happens.
void sCheckForUpdates(bool verbose, QWidget* owner);
inline const QString kUpdateProductKey = QStringLiteral("Vemo_osx");
using UpdateCheck = std::function<void(QWidget* owner, const QString& productKey, bool verbose)>;
void SETpUpdateCheck(UpdateCheck check);

// Mail links to the maker, opened in the user's mail program.
void sSendFeedback();
void sEmailSupport();
// A report with the connected server's version lines below it.
void sEmailBugReport(const QString& reportText);
inline const QString kBugReportSubject = QStringLiteral("Vemo: Exception / Error");
// Where the version lines come from: the main window registers its version list while it exists.
using VersionLinesSource = std::function<QStringList()>;
void SETpVersionLinesSource(VersionLinesSource source);

// Stopwatch in whole seconds.
double fStartTimerValue();
double fElaspsedTimerValue(double start);

// The query editor's text without its trailing ";" (and the blanks after it).
QString fCheckAndFilterUserInput(const QString& text);

// Records an SQL text in the SQL history. The drawer that shows the history listens while it
// exists; texts recorded while none listens wait here until one starts listening. Recording never
// opens a window.
void sUpdateSQLHistory(const QString& sqlText);
using SQLHistoryListener = std::function<void(const QString& sqlText)>;
// Makes listener the one that receives each new text; returns the texts that were waiting, newest
// first, and keeps none of them.
QStringList sListenToSQLHistory(SQLHistoryListener listener);
void sStopListeningToSQLHistory();

// Puts the module's values back as at program start: no waiting history texts, the maker's mail
// domain. Registered hooks and listeners stay with their owners.
void sResetAll();

} // namespace mCodebaseStd
