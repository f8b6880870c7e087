// The real dialogs: what a message box shows and how.
#include "TestMain.h"

#include "platform/Dialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

class TestDialogs : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void realBoxShowsTextAsPlainText();
};

void TestDialogs::realBoxShowsTextAsPlainText() {
    QString shownHeading, shownText;
    Qt::TextFormat format = Qt::AutoText;
    // Close the real box as soon as it shows, noting what it says.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* mb = qobject_cast<QMessageBox*>(w)) {
                shownHeading = mb->text();
                auto* label = mb->findChild<QLabel*>("qt_msgbox_informativelabel");
                shownText = label ? label->text() : QString();
                format = label ? label->textFormat() : Qt::AutoText;
                mb->accept();
            }
    });
    platform::dialogs().message(platform::MessageIcon::Caution, "WARNING:", "a <b>bold</b> & line\nsecond");
    QCOMPARE(shownHeading, QString("WARNING:"));
    QCOMPARE(shownText, QString("a <b>bold</b> & line\nsecond"));
    QCOMPARE(format, Qt::PlainText);
}

VEMO_QT_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
