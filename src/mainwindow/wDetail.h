#pragma once

#include "mainwindow/DetailListWindow.h"

class QPlainTextEdit;

// "Further Information": one catalogue object's dictionary rows as name and value pairs on its
// "Detail" tab and its DDL on its "MetaData" tab. The object-detail fetches fill it; the window
// only closes itself.
class wDetail : public DetailListWindow {
    Q_OBJECT
  public:
    // The single window, created and shown on the first call (and after the user closed it).
    static wDetail* instance();
    // The window if it exists, without creating it.
    static wDetail* existing();

    QPlainTextEdit* edtMetaData = nullptr;

  private:
    wDetail();
};
