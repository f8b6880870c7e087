// Times the query editor's keyword highlighting on a script of 10,000 lines: the first pass over
// freshly placed text, a pass that changes nothing, a pass after typing, and a pass after a check
// box changed. Target: every pass under 50 ms.
#include "mainwindow/mSyntaxControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kLines = 10000;
const QColor kBlue(0, 0, 255);

QString script() {
    const QStringList lines{
        "select a.id, b.name, count(*) from orders a join customers b on a.cid = b.id -- %1",
        "  where a.total > %1 and b.name like 'smith%' group by a.id, b.name order by 3 desc;",
        "-- don't forget the index on orders %1",
        "insert into log (id, msg) values (%1, 'it''s done, select nothing');",
        "update stock set qty = qty - 1 where item_id = %1 and qty is not null;",
        "create table t%1 (id integer primary key, name varchar2(40) not null, note clob);",
        "delete from sessions where started < sysdate - %1 /* old \"sessions\" */;",
        "begin dbms_output.put_line('row ' || %1); end;",
    };
    QStringList out;
    for (int i = 0; i < kLines; ++i)
        out << lines[i % lines.size()].arg(i);
    return out.join('\n');
}

QStringList keywords() {
    QFile file(QCoreApplication::applicationDirPath() + "/Vemo_Keywords.r10");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList list;
    QTextStream in(&file);
    while (!in.atEnd())
        list << in.readLine();
    return list;
}

double millisecondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Lets the event loop run the work left for later turns (lines out of sight); returns the longest
// turn in milliseconds.
double settle(int milliseconds = 1500) {
    QElapsedTimer timer;
    timer.start();
    double longest = 0;
    while (timer.elapsed() < milliseconds) {
        longest = std::max(longest,
                           millisecondsOf([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }));
    }
    return longest;
}

void report(const char* what, double ms) {
    std::printf("%-52s %8.2f ms  %s\n", what, ms, ms < 50.0 ? "(under 50 ms)" : "(OVER 50 ms)");
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList list = keywords();
    if (list.isEmpty()) {
        std::fprintf(stderr, "Vemo_Keywords.r10 not found beside the program\n");
        return 1;
    }
    mSyntaxControl::SETpKeywords(list);

    {
        // A first pass in the process, so that the figures below leave out one-time start-up costs.
        QTextEdit warmUp;
        warmUp.setPlainText(script().left(20000));
        mSyntaxControl::ChangeText(&warmUp, true, false, true, kBlue);
    }
    QTextEdit editor;
    editor.setAcceptRichText(false);
    editor.resize(748, 400);
    editor.show();
    editor.setPlainText(script());
    settle();
    std::printf("Keyword highlighting: %d lines, %lld characters, %lld keywords\n", kLines,
                static_cast<long long>(editor.document()->characterCount()),
                static_cast<long long>(list.size()));

    const auto pass = [&](bool bold) { mSyntaxControl::ChangeText(&editor, true, bold, true, kBlue); };
    report("first pass (every keyword upper-cased and coloured)", millisecondsOf([&] { pass(false); }));
    report("  then the longest turn of the event loop finishing it", settle());

    std::vector<double> settled, typed, completed;
    for (int i = 0; i < 21; ++i) {
        settled.push_back(millisecondsOf([&] { pass(false); }));
        QTextCursor cursor(editor.document());
        cursor.setPosition(editor.document()->findBlockByNumber(kLines / 2 + i).position());
        cursor.insertText("x");
        typed.push_back(millisecondsOf([&] { pass(false); }));
        cursor.insertText(" from ");
        completed.push_back(millisecondsOf([&] { pass(false); }));
        settle(100); // about the pause between two keys
    }
    report("pass that changes nothing (median of 21)", median(settled));
    report("pass after typing a character (median of 21)", median(typed));
    report("pass after typing a keyword (median of 21)", median(completed));
    QTextCursor top(editor.document());
    top.insertText("'");
    report("pass after a quote typed on the first line", millisecondsOf([&] { pass(false); }));
    report("  then the longest turn of the event loop finishing it", settle());
    top.deletePreviousChar();
    report("pass after that quote was deleted", millisecondsOf([&] { pass(false); }));
    settle();
    report("pass after Bold was switched on (every line)", millisecondsOf([&] { pass(true); }));
    report("  then the longest turn of the event loop finishing it", settle());
    return 0;
}
