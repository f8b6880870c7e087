#pragma once

// What the benchmarks of the query editor share: the longest stall of the event loop around a user's
// action, the keys the user presses, the editor shown as the main window makes it, and the program's
// keyword list for the highlighting.

#include "mainwindow/mSyntaxControl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace bench {

// Runs the event loop for a while with a timer that fires at every turn; the longest time between
// two firings is the longest stall: nothing the user does is answered in that time.
class StallMeter {
  public:
    StallMeter() {
        mBeat.setInterval(0);
        QObject::connect(&mBeat, &QTimer::timeout, [this] {
            const qint64 now = mClock.nsecsElapsed();
            mLongest = std::max(mLongest, now - mLast);
            mLast = now;
        });
    }

    // Starts the meter, does the action on the first turn of the event loop, and lets the loop run
    // for the given time. Returns the longest stall in milliseconds.
    double measure(const std::function<void()>& action, int milliseconds) {
        QEventLoop loop;
        mClock.start();
        mLast = 0;
        mLongest = 0;
        mBeat.start();
        QTimer::singleShot(0, action);
        // An action that outlasts the time ends it: the wait until the loop could quit counts too.
        QTimer::singleShot(milliseconds, &loop, [this, &loop] {
            mLongest = std::max(mLongest, mClock.nsecsElapsed() - mLast);
            loop.quit();
        });
        loop.exec();
        mBeat.stop();
        return double(mLongest) / 1e6;
    }

  private:
    QTimer mBeat;
    QElapsedTimer mClock;
    qint64 mLast = 0;
    qint64 mLongest = 0;
};

inline void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// As the main window makes the query editor: Tab leaves the editor, its size in the window, and the
// highlighting run at every change of the text with the window's first settings (Caps and Colour
// on, Bold off). Shown, with the keyboard focus.
inline void showAsQueryEditor(QPlainTextEdit* editor, bool highlighting = true) {
    editor->setTabChangesFocus(true);
    if (highlighting) {
        QObject::connect(editor, &QPlainTextEdit::textChanged, editor, [editor] {
            mSyntaxControl::ChangeText(editor, true, false, true, QColor(0, 0, 255));
        });
    }
    editor->resize(694, 414);
    editor->show();
    editor->activateWindow();
    editor->setFocus();
}

// The keywords file beside the program, one keyword a line; empty when it cannot be read.
inline QStringList programKeywords() {
    QFile file(QCoreApplication::applicationDirPath() + "/Vemo_Keywords.r10");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList list;
    QTextStream in(&file);
    while (!in.atEnd())
        list << in.readLine();
    return list;
}

} // namespace bench
