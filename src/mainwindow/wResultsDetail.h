#pragma once

#include "mainwindow/DetailListWindow.h"

// "View Single Row": one row of the results grid as heading and value pairs.
class wResultsDetail : public DetailListWindow {
    Q_OBJECT
  public:
    // The single window, created (and shown) on the first call after it was closed.
    static wResultsDetail* instance();
    static wResultsDetail* existing();

  private:
    wResultsDetail();
};
