#pragma once

// Stretches of a document's text, kept as character positions that follow the document's edits: the
// highlighting's record of the lines it still has to look at.

#include <utility>
#include <vector>

namespace mSyntaxControl {

class PositionRanges {
  public:
    bool isEmpty() const { return mRanges.empty(); }
    void clear() { mRanges.clear(); }

    // Adds the positions first to last, both included.
    void add(int first, int last);
    void remove(int first, int last);
    bool intersects(int first, int last) const;
    // The first position held; only valid when not empty.
    int firstPosition() const { return mRanges.front().first; }
    void moveInto(PositionRanges& other);

    // An edit replaced removed characters at from by added ones: later positions move with their
    // text, positions of removed text fall on from.
    void follow(int from, int removed, int added);

  private:
    // Joins ranges that overlap or touch; the ranges are in order of their first position.
    void normalize();

    std::vector<std::pair<int, int>> mRanges; // in order, disjoint and not touching
};

} // namespace mSyntaxControl
