#pragma once

#include "sessions/SessionWork.h"

#include <QPointer>

#include <vector>

namespace platform {
class ListBox;
}

// Rows of a query shown in a list box: a catalogue list shows each row's cells as they come; the
// results grid numbers its rows in a first column headed "Row" and heads the others with the
// result's column names. The list may go away while the window is responsive (the user closed it):
// alive() then turns false and rows go nowhere.
class ListBoxSink : public SessionWork::RowSink {
  public:
    enum class Shape { List, Grid, GridUpperCaseHeadings };

    ListBoxSink(platform::ListBox* list, Shape shape);

    void columns(const QStringList& names) override;
    void row(const QByteArrayView* cells, int count) override;
    void row(const QStringView* cells, int count) override;
    void row(const QStringList& cells) override;

    bool alive() const { return !mList.isNull(); }
    // Keeps the window responsive; false once the list has gone.
    bool yield() const;

  private:
    QPointer<platform::ListBox> mList;
    Shape mShape;
    int mRows = 0;
    std::vector<QByteArrayView> mCells;
    std::vector<QStringView> mTexts;
};
