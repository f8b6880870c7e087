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

    QLabel* sttHover = nullptr;

  private:
    wHover();
};
