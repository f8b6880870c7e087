#include "platform/Dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>

namespace platform {
namespace {

// Texts from outside (database errors, server names) are shown as written, never as markup.
void setPlainExplanation(QMessageBox& box, const QString& text) {
    box.setInformativeText(text);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Note:
        return QMessageBox::Information;
    case MessageIcon::Caution:
        return QMessageBox::Warning;
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

// Where a print to PDF goes unless the user says otherwise: the documents folder.
QString suggestedPdf(const QString& docName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath((docName.isEmpty() ? QStringLiteral("Print") : docName) + ".pdf");
}

class RealDialogs : public DialogHandler {
  public:
    void message(MessageIcon icon, const QString& heading, const QString& text) override {
        QMessageBox box;
        box.setIcon(boxIcon(icon));
        box.setWindowTitle(QString());
        box.setTextFormat(Qt::PlainText);
        if (icon == MessageIcon::Plain) {
            box.setText(text);
        } else {
            box.setText(heading);
            setPlainExplanation(box, text);
        }
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }

    int choose(QWidget* owner, MessageIcon icon, const QString& heading, const QString& text,
               const QStringList& buttons) override {
        QMessageBox box(owner);
        box.setIcon(boxIcon(icon));
        box.setTextFormat(Qt::PlainText);
        box.setText(heading);
        setPlainExplanation(box, text);
        QList<QPushButton*> made;
        for (const QString& caption : buttons)
            made << box.addButton(caption, QMessageBox::ActionRole);
        box.exec();
        return made.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    }

    QString openFile(QWidget* owner, const QString& caption, const QString& filter) override {
        return QFileDialog::getOpenFileName(owner, caption, QString(), filter);
    }

    QString saveFile(QWidget* owner, const QString& caption, const QString& suggestedName) override {
        return QFileDialog::getSaveFileName(owner, caption, suggestedName);
    }

    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    bool print(QWidget* owner, QPrinter* printer) override {
        offerPdfWhenNoPrinter(printer, suggestedPdf(printer->docName()));
        QPrintDialog dialog(printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }
};

RealDialogs gReal;
DialogHandler* gHandler = nullptr;

} // namespace

DialogHandler& dialogs() {
    return gHandler ? *gHandler : gReal;
}

void setDialogHandler(DialogHandler* handler) {
    gHandler = handler;
}

void offerPdfWhenNoPrinter(QPrinter* printer, const QString& suggestedFile) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(suggestedFile);
}

DialogRecorder::DialogRecorder() {
    setDialogHandler(this);
}

DialogRecorder::~DialogRecorder() {
    if (gHandler == this)
        setDialogHandler(nullptr);
}

void DialogRecorder::message(MessageIcon icon, const QString& heading, const QString& text) {
    entries.append({"message", icon, heading, text, {}});
}

int DialogRecorder::choose(QWidget*, MessageIcon icon, const QString& heading, const QString& text,
                           const QStringList& buttons) {
    entries.append({"choose", icon, heading, text, buttons});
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
    return true;
}

bool DialogRecorder::print(QWidget*, QPrinter* printer) {
    entries.append({"print", MessageIcon::Plain, QString(), QString(), {}});
    const QString pdf = printAnswers.isEmpty() ? QString() : printAnswers.takeFirst();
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

void DialogRecorder::clear() {
    entries.clear();
}

} // namespace platform
