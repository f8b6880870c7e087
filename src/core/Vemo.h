#pragma once

#include <QApplication>
#include <QString>

#include <functional>

struct VersionNumbers {
    int major;
    int minor;
    int bug;
};

// The application object: runs the start-up routine, holds the two application-wide flags and is
// the last stop of every exception that nothing else catches.
class Vemo : public QApplication {
    Q_OBJECT
  public:
    Vemo(int& argc, char** argv);

    // Runs the start-up routine: files, preferences, keywords, local store.
    void Event_Open();
    // Reads the keywords file of the given name at start-up. The query editor's highlighting
    // registers it before Event_Open; without one no keywords are read.
    using KeywordLoader = std::function<void(const QString& fileName)>;
    void SETpKeywordLoader(KeywordLoader loader) { mKeywordLoader = std::move(loader); }
    // Shows "Error: 1999" with the exception's text; returns false (not handled).
    bool Event_UnhandledException(const QString& exceptionText);

    bool GETpPrefsDelete() const { return pPrefsDelete; }
    void SETpPrefsDelete(bool value) { pPrefsDelete = value; }
    QString GETpZoomStatus() const { return pZoomStatus; }
    void SETpZoomStatus(const QString& value) { pZoomStatus = value; }

    // The exit code of a start-up that cannot go on (no keywords file, no local store).
    static constexpr int kStartupFailedCode = 1;
    // A quit asked for before the event loop runs; main() ends the program with its code.
    void requestQuit(int code);
    bool quitRequested() const { return mQuitRequested; }
    int quitCode() const { return mQuitCode; }
    void clearQuitRequest() { mQuitRequested = false; }

    bool notify(QObject* receiver, QEvent* event) override;

    static VersionNumbers versionNumbers();
    // Sets the program's name and version text; needs no application object, so that --version
    // can be answered without one.
    static void sSetIdentity();

  private:
    void sStartup();
    // Says that the program cannot run without its local store, and where the store failed (the
    // store file, or the data folder and why), then asks to quit with kStartupFailedCode.
    void sQuitWithoutStore(const QString& where);
    // Why a preference file in the data folder cannot be used, or an empty text.
    static QString fPreferenceFilesProblem();
    void sShowStartupException(const QString& reason);
    bool fKeywordsFileReadable();

    bool pPrefsDelete = false;
    QString pZoomStatus = QStringLiteral("Out");
    KeywordLoader mKeywordLoader;
    bool mQuitRequested = false;
    int mQuitCode = 0;
};

// The application object, or nullptr when the running application is not a Vemo.
Vemo* App();
