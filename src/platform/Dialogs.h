#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QPrinter;
class QWidget;

// Every modal dialog, file dialog and URL the program opens goes through here, so that tests can
// install a recorder that answers instead of a person, and no test ever blocks on a real dialog.
namespace platform {

// The caption of every Cancel button, and the heading of the warnings the program shows.
inline const QString kCancelCaption = QStringLiteral("Cancel");
inline const QString kWarningHeading = QStringLiteral("WARNING:");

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
// Installs a handler (not owned); nullptr brings the real dialogs back. Returns the handler
// installed before, nullptr for the real one, so that it can be put back.
DialogHandler* setDialogHandler(DialogHandler* handler);

// With no printer installed, points the printer at a PDF file of that name, so that the print
// dialog offers to print to it.
void offerPdfWhenNoPrinter(QPrinter* printer, const QString& suggestedFile);

} // namespace platform
