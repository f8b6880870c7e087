// The real dialogs: what a message box shows and how.
#include "TestMain.h"

#include "platform/Dialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QTimer>

// Runs the real platform dialogs. Each test closes the modal box from a zero-delay timer, which
// fires only once the box's own event loop is running, so the dialog call does not return until
// the timer has acted.
class TestDialogs : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void realBoxShowsTextAsPlainText();
    void escapeAnswersCancel_data();
    void escapeAnswersCancel();
};

void TestDialogs::realBoxShowsTextAsPlainText() {
    QString shownHeading, shownText;
    Qt::TextFormat format = Qt::AutoText;
    // Close the real box as soon as it shows, noting what it says.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* mb = qobject_cast<QMessageBox*>(w)) {
                shownHeading = mb->text();
                // The body sits in Qt's informative-text label, found by its object name. If that
                // label is missing, the text stays empty and the format stays AutoText, so the
                // checks below fail instead of crashing.
                auto* label = mb->findChild<QLabel*>("qt_msgbox_informativelabel");
                shownText = label ? label->text() : QString();
                format = label ? label->textFormat() : Qt::AutoText;
                mb->accept();
            }
    });
    platform::dialogs().message(platform::MessageIcon::Caution, "WARNING:", "a <b>bold</b> & line\nsecond");
    QCOMPARE(shownHeading, QString("WARNING:"));
    QCOMPARE(shownText, QString("a <b>bold</b> & line\nsecond"));
    // Plain text means the tags, the ampersand and the line end are shown as typed, not read as
    // markup.
    QCOMPARE(format, Qt::PlainText);
}

void TestDialogs::escapeAnswersCancel_data() {
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("answer");
    QTest::newRow("offer") << QStringList({"Download Now", "Cancel"}) << 1;
    QTest::newRow("Cancel first") << QStringList({"Cancel", "Discard", "Save"}) << 0;
    QTest::newRow("one button") << QStringList{"Close"} << 0;
}

// Escape must give back the Cancel button's index wherever Cancel sits: 1 in the offer and 0 when
// it comes first. With a single Close button it gives 0.
void TestDialogs::escapeAnswersCancel() {
    QFETCH(QStringList, buttons);
    QFETCH(int, answer);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* mb = qobject_cast<QMessageBox*>(w))
                QTest::keyClick(mb, Qt::Key_Escape);
    });
    QCOMPARE(platform::dialogs().choose(nullptr, platform::MessageIcon::Stop, "Version Available:  9.0.0",
                                        "text", buttons),
             answer);
}

VEMO_QT_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
