/*
 * Keeps a sorted vector of disjoint, non-touching, inclusive position ranges. add inserts a range
 * in sorted order, and normalize then merges any ranges that overlap or touch. remove trims or
 * splits ranges, which only shrinks them and so keeps the order. intersects binary-searches the
 * vector, and follow shifts every range after an edit, then normalizes. moveInto empties this set
 * into another through its add.
 */
#include "mainwindow/mSyntaxControl_Ranges.h"

#include <algorithm>
#include <cstddef>

namespace mSyntaxControl {

void PositionRanges::add(int first, int last) {
    if (first > last)
        return;
    // Sorting by (first, last) lets normalize merge everything in one left-to-right pass.
    mRanges.insert(std::lower_bound(mRanges.begin(), mRanges.end(), std::pair(first, last)), {first, last});
    normalize();
}

void PositionRanges::normalize() {
    if (mRanges.empty())
        return;
    size_t kept = 0;
    for (size_t i = 1; i < mRanges.size(); ++i) {
        // The +1 also joins ranges that only touch, so [1,3] and [4,6] become [1,6].
        if (mRanges[i].first <= mRanges[kept].second + 1)
            mRanges[kept].second = std::max(mRanges[kept].second, mRanges[i].second);
        else
            mRanges[++kept] = mRanges[i];
    }
    mRanges.resize(kept + 1);
}

void PositionRanges::remove(int first, int last) {
    for (size_t i = 0; i < mRanges.size(); ++i) {
        auto& [from, to] = mRanges[i];
        if (to < first || from > last)
            continue;
        // This range reaches past both ends, so it is split in two. Ranges are disjoint, so no
        // later range can meet [first, last], and the loop ends here.
        if (from < first && to > last) {
            const int end = to;
            to = first - 1;
            mRanges.insert(mRanges.begin() + std::ptrdiff_t(i) + 1, {last + 1, end});
            return;
        }
        if (from < first)
            to = first - 1;
        else if (to > last)
            from = last + 1;
        else
            from = to + 1; // emptied, dropped below
    }
    std::erase_if(mRanges, [](const auto& range) { return range.first > range.second; });
}

bool PositionRanges::intersects(int first, int last) const {
    const auto after =
        std::upper_bound(mRanges.begin(), mRanges.end(), last,
                         [](int position, const auto& range) { return position < range.first; });
    // after is the first range starting beyond last; only the range before it can still reach
    // first.
    return after != mRanges.begin() && std::prev(after)->second >= first;
}

void PositionRanges::moveInto(PositionRanges& other) {
    for (const auto& [first, last] : mRanges)
        other.add(first, last);
    mRanges.clear();
}

void PositionRanges::follow(int from, int removed, int added) {
    const auto moved = [&](int position) {
        if (position < from)
            return position;
        // With follow(10, 3, 5), position 12 falls on 10 and position 15 moves to 17.
        return position >= from + removed ? position + added - removed : from;
    };
    for (auto& [first, last] : mRanges) {
        first = moved(first);
        last = moved(last);
    }
    normalize();
}

} // namespace mSyntaxControl
