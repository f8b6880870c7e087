// The typing limit of a multi-line field, asked for insertions of every size: a pasted or dropped
// text larger than an int can count must be refused like any other too-long text.
#include "TestMain.h"

#include "platform/LimitedTextEdit.h"

#include <QTextCursor>

#include <limits>

using platform::LimitedTextEdit;

class TestLimitedTextEdit : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void roomForAnInsertion_data();
    void roomForAnInsertion();
};

void TestLimitedTextEdit::roomForAnInsertion_data() {
    constexpr qsizetype intMax = std::numeric_limits<int>::max();
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selected");
    QTest::addColumn<qsizetype>("inserted");
    QTest::addColumn<bool>("room");
    QTest::newRow("up to the limit") << 10 << "abc" << 0 << qsizetype(7) << true;
    QTest::newRow("one past the limit") << 10 << "abc" << 0 << qsizetype(8) << false;
    QTest::newRow("in place of the selection") << 10 << "abcdefghij" << 4 << qsizetype(4) << true;
    QTest::newRow("past the int range") << 10 << "abc" << 0 << intMax + 1 << false;
    // 4 GiB and one character would come out as one character if cut to an int.
    QTest::newRow("4 GiB and one") << 10 << "" << 0 << (qsizetype(1) << 32) + 1 << false;
    QTest::newRow("no limit, any size") << 0 << "abc" << 0 << (qsizetype(1) << 32) + 1 << true;
}

void TestLimitedTextEdit::roomForAnInsertion() {
    QFETCH(int, limit);
    QFETCH(QString, text);
    QFETCH(int, selected);
    QFETCH(qsizetype, inserted);
    QFETCH(bool, room);
    LimitedTextEdit edit;
    edit.setTypingLimit(limit);
    edit.setPlainText(text);
    QTextCursor cursor = edit.textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, selected);
    edit.setTextCursor(cursor);
    QCOMPARE(edit.fRoomFor(inserted), room);
}

VEMO_QT_TEST_MAIN(TestLimitedTextEdit)
#include "tst_limitedtextedit.moc"
