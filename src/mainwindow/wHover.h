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

    // The box's height, which only the grid sets: the user cannot resize the box, and it is never
    // lower than its design height of 30.
    void setBoxHeight(int pixels);

    // Wraps at any character, as the box's height is reckoned in characters to a line.
    QLabel* sttHover = nullptr;

  private:
    wHover();
};
