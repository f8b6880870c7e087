#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkReply;
class QSaveFile;
class QWidget;

// The update checker: fetches the update page for a product key from the update server, compares
// its version with the program's, offers a later one and downloads it into the file the user picks.
// One instance per check, made with new: the check goes on when the page has come, and the checker
// deletes itself when the check ends, unless its download window has taken it (and keeps it until
// the window closes).
class cAutoUpdate : public QObject {
    Q_OBJECT
  public:
    explicit cAutoUpdate(QObject* parent = nullptr);
    ~cAutoUpdate() override;

    // Makes the program's update check (mCodebaseStd::sCheckForUpdates) run a new checker's
    // sCheckVersion; called once at start-up.
    static void sRegisterUpdateCheck();

    // Starts the check with its dialogs; a silent check shows a dialog only for a later version. A
    // window that closes or goes before the page has come ends the check without a word.
    void sCheckVersion(QWidget* window, const QString& key, bool verbose);
    // A check is under way: from its start until its last dialog has closed or its download began.
    static bool fChecking();
    // Ends a running download; the partly written file is discarded.
    void Close();

    // Download events, driving the download window.
    void Event_ReceiveProgress(qint64 received, qint64 total);
    void Event_DownloadComplete();
    void Event_Error(int code);

    // Where the update pages live: VEMO_UPDATE_BASE, or SETpUpdateBaseAddress; empty when neither
    // is set, and then no check contacts any server.
    static QUrl fUpdateBaseAddress();
    static void SETpUpdateBaseAddress(const QUrl& base);
    // How long the page may take, in milliseconds (5 seconds unless a test shortens it).
    static void SETpPageTimeout(int ms);
    // True when the text is a version: a short run of numbers and dots. A page whose version is
    // anything else offers no update.
    static bool fIsVersion(const QString& text);
    // True when candidate names a later version than current, compared number by number; a text
    // that is not a version never counts as later.
    static bool fIsLaterVersion(const QString& candidate, const QString& current);
    // "1.5MB of 5 MB": megabytes to the nearest hundredth, without trailing zeros.
    static QString fProgressText(qint64 received, qint64 total);
    // The text cut to at most maxChars characters and maxLines lines, " ..." marking a cut.
    static QString fShownText(const QString& text, qsizetype maxChars, qsizetype maxLines);

  protected:
    void sUpdate(const QString& file, QWidget* window);
    QString fParseKey(const QString& key, const QString& page) const;

  private:
    void sFetchPage();
    void sPageArrived();
    void sOfferUpdate(const QString& page);
    void sCheckEnded();
    QString fHeading() const;
    bool fOwnerGone() const;
    void sShowRefused();
    void sShowError(const QString& text);
    bool fAllowedDownload(const QUrl& url) const;
    void writeArrived();
    void downloadFinished();

    QString UpdateVersion;
    QString UpdateURL;
    QString UpdateName;
    QString UpdateDescription;
    QString SaveItem;

    QPointer<QWidget> mOwner;
    bool mHadOwner = false;
    bool mOwnerShown = false;
    QString mKey;
    bool mVerbose = false;
    bool mChecking = false;
    bool mDownloadStarted = false;

    QNetworkAccessManager mNetwork;
    QPointer<QNetworkReply> mPage;
    bool mPageTooLarge = false;
    QPointer<QNetworkReply> mDownload;
    std::unique_ptr<QSaveFile> mTarget;
    qint64 mReceived = 0;
};
