#pragma once

#include <QWidget>

class QLabel;

// The small floating window that shows the full text of the results grid's cell under the pointer.
class wHover : public QWidget {
    Q_OBJECT
  public:
    // The single hover window, created (and shown) on the first call.
    static wHover* instance();
    static wHover* existing();

    // Puts the box at `at` (its frame's top left corner, in the screen's coordinates), `height`
    // pixels high, which only the grid sets: the user cannot resize the box, and it is never lower
    // than its design height of 30. The box, frame included, is made to fit the free area of the
    // screen there: lower, and moved, where it would reach past it; the text shows as far as it fits.
    void sPlace(const QPoint& at, int height);

    // Wraps at any character, as the box's height is reckoned in characters to a line.
    QLabel* sttHover = nullptr;

  private:
    wHover();
};
