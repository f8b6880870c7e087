/*
 * Shows the program's message boxes, button choices, file pickers and print dialog through a
 * handler that a test can replace. dialogs() returns the installed handler, else the built-in one,
 * which uses Qt's dialogs; setDialogHandler swaps the handler and returns the one before it. Each
 * dialog the built-in handler shows runs while a ModalShown object lives. Printing first switches
 * the printer to a PDF file when no printer is installed.
 */
#include "platform/Dialogs.h"

#include "platform/Modals.h"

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

#include <utility>

namespace platform {
namespace {

// Texts from outside (database errors, server names) are shown as written, never as markup.
void setPlainExplanation(QMessageBox& box, const QString& text) {
    box.setInformativeText(text);
    // The label is found by Qt's internal object name; if it is not found, the explanation keeps
    // the box's default text format.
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
    // Plain, and any value the switch does not name, shows no icon.
    return QMessageBox::NoIcon;
}

// Where a print to PDF goes unless the user says otherwise: the documents folder.
QString suggestedPdf(const QString& docName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents location is unknown or is not an existing
    // folder. For example, docName "Report" then gives "<home>/Report.pdf", and an empty name
    // gives "Print.pdf".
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
        // A plain message shows only `text`, and `heading` is unused.
        if (icon == MessageIcon::Plain) {
            box.setText(text);
        } else {
            box.setText(heading);
            setPlainExplanation(box, text);
        }
        // The box has no owner, so application modality is what blocks every window of the
        // program.
        box.setWindowModality(Qt::ApplicationModal);
        const ModalShown modal;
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
        // Buttons are added in the caller's order, so an index in `made` is the same as its index
        // in `buttons`.
        for (const QString& caption : buttons)
            made << box.addButton(caption, QMessageBox::ActionRole);
        // Escape answers as the button that declines, when there is one.
        if (const qsizetype cancel = buttons.indexOf(kCancelCaption); cancel >= 0)
            box.setEscapeButton(made.at(cancel));
        const ModalShown modal;
        // If the clicked button is not one of `made`, indexOf gives -1.
        box.exec();
        // The answer counts among the few buttons the caller named, so it always fits an int.
        return static_cast<int>(made.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    }

    QString openFile(QWidget* owner, const QString& caption, const QString& filter) override {
        const ModalShown modal;
        // An empty directory argument leaves the start folder to Qt; a cancelled dialog gives an
        // empty string.
        return QFileDialog::getOpenFileName(owner, caption, QString(), filter);
    }

    QString saveFile(QWidget* owner, const QString& caption, const QString& suggestedName) override {
        const ModalShown modal;
        return QFileDialog::getSaveFileName(owner, caption, suggestedName);
    }

    // Opening a URL shows no dialog, so no ModalShown is made here.
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    bool print(QWidget* owner, QPrinter* printer) override {
        // Called before the dialog is built, so the dialog opens with PDF output and the suggested
        // file already set.
        offerPdfWhenNoPrinter(printer, suggestedPdf(printer->docName()));
        QPrintDialog dialog(printer, owner);
        const ModalShown modal;
        return dialog.exec() == QDialog::Accepted;
    }
};

RealDialogs gReal;
DialogHandler* gHandler = nullptr;

} // namespace

DialogHandler& dialogs() {
    return gHandler ? *gHandler : gReal;
}

DialogHandler* setDialogHandler(DialogHandler* handler) {
    return std::exchange(gHandler, handler);
}

void offerPdfWhenNoPrinter(QPrinter* printer, const QString& suggestedFile) {
    // If any printer name is known, the printer is left as it is.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        return;
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(suggestedFile);
}

} // namespace platform
