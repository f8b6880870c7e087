#pragma once

#include <memory>
#include <vector>

// What every row of a source list is: a title, a folder, an item or a divider. It offers nothing;
// code tells the kinds apart by their class. Rows are shared objects: the list or the title or
// folder that holds a row owns it, and a row can name itself as the parent of the rows it holds.
class SourceListRow : public std::enable_shared_from_this<SourceListRow> {
  public:
    virtual ~SourceListRow();
    SourceListRow(const SourceListRow&) = delete;
    SourceListRow& operator=(const SourceListRow&) = delete;

  protected:
    SourceListRow() = default;
};

using SourceListRowPtr = std::shared_ptr<SourceListRow>;
using SourceListRows = std::vector<SourceListRowPtr>;
