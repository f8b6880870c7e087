#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

// What a test sees of the dialogs: each request in order, answered from queues it fills beforehand.
// Installed while it lives; the handler before it comes back afterwards.
class DialogRecorder : public platform::DialogHandler {
  public:
    struct Entry {
        QString kind; // "message", "choose", "openFile", "saveFile", "openUrl", "print"
        platform::MessageIcon icon = platform::MessageIcon::Plain;
        QString heading;
        QString text;
        QStringList buttons;
    };

    DialogRecorder();
    ~DialogRecorder() override;
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    void message(platform::MessageIcon icon, const QString& heading, const QString& text) override;
    int choose(QWidget* owner, platform::MessageIcon icon, const QString& heading, const QString& text,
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
    // The answer to openUrl(): false is a desktop where no program (browser, mail) takes a link.
    bool urlsOpen = true;
    // Runs while a message or question is "on screen", before it is answered: a test that shows a
    // modal dialog here holds the answer as a user who answers late does.
    std::function<void(const Entry&)> whileShown;

    // The explanation texts of the message boxes shown, in order.
    QStringList messages() const;
    // The dialogs shown, in order: a question by its heading, a message by its text.
    QStringList shown() const {
        QStringList texts;
        for (const Entry& entry : entries)
            texts << (entry.kind == "message" ? entry.text : entry.heading);
        return texts;
    }
    void clear();

  private:
    platform::DialogHandler* mPrevious;
};

} // namespace testsupport
