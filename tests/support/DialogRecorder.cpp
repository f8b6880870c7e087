/*
 * Records each dialog request in entries and answers it from the front of the queue the test
 * filled, with a cancel-like answer once that queue is empty. message and choose also run
 * whileShown on the new entry before they answer. The constructor swaps this object in as the
 * dialog handler, and the destructor puts the replaced one back.
 */
#include "DialogRecorder.h"

#include <QPrinter>
#include <QUrl>

namespace testsupport {

using platform::MessageIcon;

// Recorders must be destroyed in the reverse order they were made, because each one restores
// exactly the handler it replaced.
DialogRecorder::DialogRecorder() : mPrevious(platform::setDialogHandler(this)) {}

DialogRecorder::~DialogRecorder() {
    platform::setDialogHandler(mPrevious);
}

void DialogRecorder::message(MessageIcon icon, const QString& heading, const QString& text) {
    entries.append({"message", icon, heading, text, {}});
    // The entry is already recorded when whileShown runs, so any dialog it opens lands after this
    // one in entries.
    if (whileShown)
        whileShown(entries.back());
}

int DialogRecorder::choose(QWidget*, MessageIcon icon, const QString& heading, const QString& text,
                           const QStringList& buttons) {
    entries.append({"choose", icon, heading, text, buttons});
    if (whileShown)
        whileShown(entries.back());
    // With choices {2, 0}, the first choose returns 2, the second returns 0, and each later one
    // returns -1.
    return choices.isEmpty() ? -1 : choices.takeFirst();
}

QString DialogRecorder::openFile(QWidget*, const QString& caption, const QString& filter) {
    entries.append({"openFile", MessageIcon::Plain, caption, filter, {}});
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString DialogRecorder::saveFile(QWidget*, const QString& caption, const QString& suggestedName) {
    entries.append({"saveFile", MessageIcon::Plain, caption, suggestedName, {}});
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

bool DialogRecorder::openUrl(const QUrl& url) {
    entries.append({"openUrl", MessageIcon::Plain, QString(), url.toString(QUrl::FullyEncoded), {}});
    return urlsOpen;
}

bool DialogRecorder::print(QWidget*, QPrinter* printer) {
    entries.append({"print", MessageIcon::Plain, QString(), QString(), {}});
    const QString pdf = printAnswers.isEmpty() ? QString() : printAnswers.takeFirst();
    // When no answer is left, print cancels without touching the printer.
    if (pdf.isEmpty())
        return false;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    return true;
}

QStringList DialogRecorder::messages() const {
    QStringList texts;
    for (const Entry& e : entries)
        if (e.kind == "message")
            texts << e.text;
    return texts;
}

// Only the record is emptied; queued answers, urlsOpen and whileShown remain.
void DialogRecorder::clear() {
    entries.clear();
}

} // namespace testsupport
