#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class wMain;
namespace platform {
class ListBox;
}

// What the execute flows of both engines share: the window's preparation, the script loop, the
// timing text and the batched filling of the results grid.
namespace ExecuteFlow {

// Shows the busy bar, empties the results grid to one column and picks the statement from the
// editor's text or selection.
QString sBegin(wMain* w);
// Hides the busy bar and writes the status line.
void sEnd(wMain* w, const QString& status);

// Ends a query whose engine stopped part way through its rows: the rows read so far stay, the
// status counts them and the user is told the engine's reason.
void sEndStopped(wMain* w, int rows, int code, const QString& message);

// Runs a script part by part through the runner (0 run, -1 failed) and lists each in the grid.
void sRunScript(const QString& statement, const std::function<int(const QString&)>& runner);

// "[" + whole seconds since start + "s]"
QString fElapsedText(double start);

// Adds rows to a grid in batches and lets the window breathe between them. The grid may go away
// while the window is responsive (the user closed it): alive() then turns false.
class GridFiller {
  public:
    explicit GridFiller(platform::ListBox* grid);
    ~GridFiller();
    void add(QStringList row);
    // Hands the rows gathered so far to the grid; yields at most every 50 ms.
    void flush();
    bool alive() const { return !mGrid.isNull(); }
    int rows() const { return mRows; }

  private:
    QPointer<platform::ListBox> mGrid;
    QList<QStringList> mPending;
    int mRows = 0;
};

extern const QString kNoResults;
extern const QString kQueryComplete; // "Query Complete ...  Rows:  "
extern const QString kExecutionTime; // "  Execution Time:  "

} // namespace ExecuteFlow
