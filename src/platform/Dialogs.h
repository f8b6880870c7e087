#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QPrinter;
class QWidget;

// Every modal dialog, file dialog and URL the program opens goes through here, so that tests can
// install a recorder that answers instead of a person, and no test ever blocks on a real dialog.
namespace platform {

enum class MessageIcon { Note, Caution, Stop, Plain };

class DialogHandler {
  public:
    virtual ~DialogHandler() = default;
    // A modal message box: heading as its message, text as its explanation.
    virtual void message(MessageIcon icon, const QString& heading, const QString& text) = 0;
    // A modal question with the given buttons; returns the index of the button pressed, or -1.
    virtual int choose(QWidget* owner, MessageIcon icon, const QString& heading, const QString& text,
                       const QStringList& buttons) = 0;
    // File dialogs; an empty result means the user cancelled.
    virtual QString openFile(QWidget* owner, const QString& caption, const QString& filter) = 0;
    virtual QString saveFile(QWidget* owner, const QString& caption, const QString& suggestedName) = 0;
    // Hands a link (http, mailto) to the desktop.
    virtual bool openUrl(const QUrl& url) = 0;
    // The print dialog for printer; false when the user cancelled.
    virtual bool print(QWidget* owner, QPrinter* printer) = 0;
};

// The handler in force: the real one unless a test installed its own.
DialogHandler& dialogs();
// Installs a handler (not owned); nullptr brings the real dialogs back.
void setDialogHandler(DialogHandler* handler);

// With no printer installed, points the printer at a PDF file of that name, so that the print
// dialog offers to print to it.
void offerPdfWhenNoPrinter(QPrinter* printer, const QString& suggestedFile);

// What a test sees of the dialogs: each request in order, answered from queues it fills beforehand.
class DialogRecorder : public DialogHandler {
  public:
    struct Entry {
        QString kind; // "message", "choose", "openFile", "saveFile", "openUrl", "print"
        MessageIcon icon = MessageIcon::Plain;
        QString heading;
        QString text;
        QStringList buttons;
    };

    DialogRecorder();
    ~DialogRecorder() override;

    void message(MessageIcon icon, const QString& heading, const QString& text) override;
    int choose(QWidget* owner, MessageIcon icon, const QString& heading, const QString& text,
               const QStringList& buttons) override;
    QString openFile(QWidget* owner, const QString& caption, const QString& filter) override;
    QString saveFile(QWidget* owner, const QString& caption, const QString& suggestedName) override;
    bool openUrl(const QUrl& url) override;
    bool print(QWidget* owner, QPrinter* printer) override;

    QList<Entry> entries;
    QList<int> choices;      // answers to choose(); -1 when empty
    QStringList openAnswers; // answers to openFile(); empty text when exhausted
    QStringList saveAnswers; // answers to saveFile(); empty text when exhausted
    // Answers to print(): the PDF file to print to; an empty text (or none left) cancels.
    QStringList printAnswers;

    // The explanation texts of the message boxes shown, in order.
    QStringList messages() const;
    void clear();
};

} // namespace platform
