/*
 * Feeds a query's rows into a list box in one of three shapes. List passes each row's cells
 * through unchanged and sets no headings. The two grid shapes add a leading "Row" column and put a
 * running number, kept in mRows and starting at 1, before each row's cells. All three row
 * overloads do nothing once the list box is gone, and yield lets the framework run before
 * reporting whether it still exists.
 */
#include "sessions/ListBoxSink.h"

#include "platform/Controls.h"
#include "platform/ListBox.h"

#include <charconv>

ListBoxSink::ListBoxSink(platform::ListBox* list, Shape shape) : mList(list), mShape(shape) {}

void ListBoxSink::columns(const QStringList& names) {
    if (!mList || mShape == Shape::List)
        return;
    // One column more than the names, for the row number: three names give four columns.
    mList->setColumnCount(int(names.size()) + 1);
    mList->setHeading(0, QStringLiteral("Row"));
    for (int i = 0; i < names.size(); ++i)
        mList->setHeading(i + 1, mShape == Shape::GridUpperCaseHeadings ? names[i].toUpper() : names[i]);
}

void ListBoxSink::row(const QByteArrayView* cells, int count) {
    if (!mList)
        return;
    if (mShape == Shape::List) {
        mList->AddRowUtf8(cells, count);
        return;
    }
    // The row's number, then its cells, straight from the engine's texts.
    char number[24];
    // mRows is incremented first, so the first row is numbered 1. to_chars writes the digits
    // without a terminator, and 24 characters hold any int.
    const auto written = std::to_chars(number, number + sizeof number, ++mRows).ptr;
    mCells.resize(std::size_t(count) + 1);
    // This view points into the local buffer, so it is valid only until AddRowUtf8 returns. mCells
    // is reused from row to row.
    mCells[0] = QByteArrayView(number, written - number);
    std::copy(cells, cells + count, mCells.begin() + 1);
    mList->AddRowUtf8(mCells.data(), count + 1);
}

void ListBoxSink::row(const QStringView* cells, int count) {
    if (!mList)
        return;
    if (mShape == Shape::List) {
        mList->AddRowUtf16(cells, count);
        return;
    }
    const QString number = QString::number(++mRows);
    mTexts.resize(std::size_t(count) + 1);
    // The view points into the local QString, which outlives the AddRowUtf16 call that reads it.
    mTexts[0] = number;
    std::copy(cells, cells + count, mTexts.begin() + 1);
    mList->AddRowUtf16(mTexts.data(), count + 1);
}

void ListBoxSink::row(const QStringList& cells) {
    if (!mList)
        return;
    if (mShape == Shape::List) {
        mList->AddRow(cells);
        return;
    }
    QStringList numbered;
    numbered.reserve(cells.size() + 1);
    numbered << QString::number(++mRows);
    numbered << cells;
    mList->AddRow(numbered);
}

bool ListBoxSink::yield() const {
    platform::yieldToFramework();
    return alive();
}
