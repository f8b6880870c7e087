#include "platform/Dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace platform {
namespace {

const QString kCancelCaption = QStringLiteral("Cancel");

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
        // Escape answers as the button that declines, when there is one.
        if (const qsizetype cancel = buttons.indexOf(kCancelCaption); cancel >= 0)
            box.setEscapeButton(made.at(cancel));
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

} // namespace platform
