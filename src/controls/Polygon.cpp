/*
 * Keeps a closed ring of integer points in Points, a flat vector whose unused slot 0 is followed
 * by each point's x and y, so point k (numbered from 1) sits at 2k-1 and 2k and the size stays
 * odd. Reads and writes go through ElementAt, which throws outside the vector, while
 * NextPointAfter and PointBefore wrap numbers round the ring. Queries only read; edits and
 * transforms rewrite points through SetPoint and keep results in the 32-bit range. Carve uses the
 * rows of Line as scratch: rows 1 and 2 hold neighbouring edges, ShiftLine offsets them and
 * GetIntersection writes their crossing into row 0.
 */
#include "controls/Polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

constexpr std::int64_t kVerticalSlope = 100000; // stands in for the infinite slope of a vertical edge
constexpr double kDegreesPerRadian = 57.29577951308232;
// ClosestPointTo reports only points nearer than this; when none is, it returns 0.
constexpr double kFarthestDistance = 1000000.0;

// Differences of coordinates are formed in 64 bits so that huge coordinates cannot overflow.
std::int64_t diff(std::int64_t a, std::int64_t b) {
    return a - b;
}

} // namespace

// Points starts as the lone unused slot 0, so a new polygon has no points.
Polygon::Polygon() : Points{0} {}

Polygon::~Polygon() = default;

void Polygon::CommentAndVersion() {}

// Rounds halfway values away from zero (2.5 gives 3, -2.5 gives -3), maps not-a-number to 0 and
// pins anything past the 32-bit range to its nearest end.
int Polygon::RealToInt(double value) {
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(rounded);
}

// Any index below 0, or at or past the vector's size, throws OutOfBoundsException instead of
// reading.
std::int32_t Polygon::ElementAt(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(Points.size()))
        throw OutOfBoundsException("Polygon: point index out of bounds");
    return Points[static_cast<std::size_t>(index)];
}

// Point k's x sits at 2k-1, so point 0 and any point past NumberOfPoints throw through ElementAt.
std::int32_t Polygon::XOf(int point) const {
    return ElementAt(2 * static_cast<std::int64_t>(point) - 1);
}

std::int32_t Polygon::YOf(int point) const {
    return ElementAt(2 * static_cast<std::int64_t>(point));
}

// Both slots are checked before either is written, so a bad point number throws and leaves the
// polygon as it was.
void Polygon::SetPoint(int point, std::int32_t x, std::int32_t y) {
    ElementAt(2 * static_cast<std::int64_t>(point) - 1);
    ElementAt(2 * static_cast<std::int64_t>(point));
    const auto xIndex = static_cast<std::size_t>(2 * static_cast<std::int64_t>(point) - 1);
    Points[xIndex] = x;
    Points[xIndex + 1] = y;
}

// The slots after slot 0 come in x, y pairs: a vector of 7 slots holds 3 points.
int Polygon::NumberOfPoints() const {
    const auto upperBound = static_cast<std::int64_t>(Points.size()) - 1;
    return static_cast<int>(upperBound / 2);
}

void Polygon::AddPoint(int x, int y) {
    Points.push_back(x);
    Points.push_back(y);
}

// Only the last point wraps: for n points, n gives 1, and any number outside 1 to n, or any number
// on an empty polygon, also gives 1.
int Polygon::NextPointAfter(int point) const {
    const std::int64_t next = static_cast<std::int64_t>(point) + 1;
    return (next >= 1 && next <= NumberOfPoints()) ? static_cast<int>(next) : 1;
}

// Point 1 gives n, as does any number outside 2 to n+1; on an empty polygon it gives 0.
int Polygon::PointBefore(int point) const {
    const std::int64_t before = static_cast<std::int64_t>(point) - 1;
    const int n = NumberOfPoints();
    return (before >= 1 && before <= n) ? static_cast<int>(before) : n;
}

// As for the other three edges, a polygon without points gives 0 rather than throwing.
int Polygon::LeftEdge() const {
    const int n = NumberOfPoints();
    if (n < 1)
        return 0;
    int edge = XOf(1);
    for (int k = 2; k <= n; ++k)
        edge = std::min<int>(edge, XOf(k));
    return edge;
}

int Polygon::RightEdge() const {
    const int n = NumberOfPoints();
    if (n < 1)
        return 0;
    int edge = XOf(1);
    for (int k = 2; k <= n; ++k)
        edge = std::max<int>(edge, XOf(k));
    return edge;
}

int Polygon::TopEdge() const {
    const int n = NumberOfPoints();
    if (n < 1)
        return 0;
    int edge = YOf(1);
    for (int k = 2; k <= n; ++k)
        edge = std::min<int>(edge, YOf(k));
    return edge;
}

int Polygon::BottomEdge() const {
    const int n = NumberOfPoints();
    if (n < 1)
        return 0;
    int edge = YOf(1);
    for (int k = 2; k <= n; ++k)
        edge = std::max<int>(edge, YOf(k));
    return edge;
}

int Polygon::XCenter() const {
    const std::int64_t sum = static_cast<std::int64_t>(LeftEdge()) + RightEdge();
    return RealToInt(static_cast<double>(sum) / 2.0);
}

int Polygon::YCenter() const {
    const std::int64_t sum = static_cast<std::int64_t>(TopEdge()) + BottomEdge();
    return RealToInt(static_cast<double>(sum) / 2.0);
}

namespace {

// Rise over run from the first point to the second. A vertical edge has no real slope, so its rise
// times 100000 stands in, keeping the sign of the rise; two equal points give 0.
double slope(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    if (x2 == x1)
        return static_cast<double>(diff(y2, y1) * kVerticalSlope);
    return static_cast<double>(diff(y2, y1)) / static_cast<double>(diff(x2, x1));
}

} // namespace

// Slope of the edge from the point to the next, with the last point's edge running back to point
// 1.
double Polygon::Ascent(int point) const {
    const std::int32_t xk = XOf(point);
    const std::int32_t yk = YOf(point);
    const int j = NextPointAfter(point);
    return slope(xk, yk, XOf(j), YOf(j));
}

// Slope of the chord from the point before to the point after, skipping the point itself; fewer
// than three points give 0.
double Polygon::HypoAscent(int point) const {
    if (NumberOfPoints() < 3)
        return 0.0;
    const int a = PointBefore(point);
    const int b = NextPointAfter(point);
    return slope(XOf(a), YOf(a), XOf(b), YOf(b));
}

// Even-odd test: each edge crossing the horizontal line through y to the right of x flips the
// answer, so an odd count of crossings means inside. Example: edge (0,0) to (10,10) and y = 5 give
// a crossing at x = 5, so any x below 5 counts it.
bool Polygon::IsWithin(int x, int y) const {
    const int n = NumberOfPoints();
    if (n < 2)
        return false;
    bool inside = false;
    for (int i = 1; i <= n; ++i) {
        const int j = NextPointAfter(i);
        const std::int64_t xi = XOf(i), yi = YOf(i), xj = XOf(j), yj = YOf(j);
        // The span is half-open in y, so a vertex where two edges meet is counted once, and a
        // horizontal edge never spans.
        const bool spans = (yi <= y && y < yj) || (yj <= y && y < yi);
        if (!spans)
            continue;
        // The product can leave 64 bits for huge coordinates; as a real it is exact in the usual range.
        const double product = static_cast<double>(diff(xj, xi)) * static_cast<double>(diff(y, yi));
        const double crossing = product / static_cast<double>(diff(yj, yi)) + static_cast<double>(xi);
        if (x < crossing)
            inside = !inside;
    }
    return inside;
}

// Angle in degrees from the bounding-box centre to the point, from -180 to 180: 0 points toward
// larger x and 90 toward larger y, and a point with smaller y than the centre gets the negative
// angle.
double Polygon::AngleFromCenter(int point) const {
    const double xk = XOf(point);
    const double yk = YOf(point);
    const double cx = XCenter();
    const double cy = YCenter();
    const double dx = xk - cx;
    const double dy = yk - cy;
    const double r = std::sqrt(dx * dx + dy * dy);
    double angle = std::acos(dx / r);
    if (yk < cy)
        angle = -angle;
    return angle * kDegreesPerRadian;
}

namespace {

double distance(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    const auto dx = static_cast<double>(diff(x1, x2));
    const auto dy = static_cast<double>(diff(y1, y2));
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// Nearest point by straight distance; on a tie the lower number wins, because only a strictly
// smaller distance replaces the best. A single point is returned without measuring.
int Polygon::ClosestPointTo(int x, int y) const {
    const int n = NumberOfPoints();
    if (n == 1)
        return 1;
    double best = kFarthestDistance;
    int found = 0;
    for (int k = 1; k <= n; ++k) {
        const double d = distance(x, y, XOf(k), YOf(k));
        if (d < best) {
            found = k;
            best = d;
        }
    }
    return found;
}

// A number above NumberOfPoints gives 0, while a number below 1 throws through XOf.
double Polygon::DistanceToPoint(int point, int x, int y) const {
    if (point > NumberOfPoints())
        return 0.0;
    return distance(x, y, XOf(point), YOf(point));
}

// Adds the signed turn at every corner, from the edge arriving at cur to the edge leaving it; a
// total above 0 is clockwise with y growing downward, as on screen. Example: (0,0), (10,0),
// (10,10), (0,10) turns +90 degrees four times, so it is clockwise.
bool Polygon::Clockwise() const {
    const int n = NumberOfPoints();
    if (n < 3)
        return false;
    double sum = 0.0;
    int prev = n, cur = 1, next = 2;
    for (int pass = 0; pass < n; ++pass) {
        const auto ax = static_cast<double>(diff(XOf(cur), XOf(prev)));
        const auto ay = static_cast<double>(diff(YOf(cur), YOf(prev)));
        const auto bx = static_cast<double>(diff(XOf(next), XOf(cur)));
        const auto by = static_cast<double>(diff(YOf(next), YOf(cur)));
        const double dot = ax * bx + ay * by;
        const double lengthA = std::sqrt(ax * ax + ay * ay);
        const double lengthB = std::sqrt(bx * bx + by * by);
        // Unclamped on purpose: a zero-length edge makes the turn not-a-number and the answer False.
        double turn = std::fabs(std::acos(dot / (lengthA * lengthB)));
        // The turn takes the sign of the cross product ax*by - ay*bx of the arriving and leaving
        // edges.
        if (by * ax < bx * ay)
            turn = -turn;
        sum += turn;
        prev = cur;
        cur = next;
        next = NextPointAfter(next);
    }
    return 0 < sum;
}

// Shoelace formula, signed: the square (0,0), (10,0), (10,10), (0,10) gives 200/2 = 100, and the
// same ring run the other way gives -100. Each product is formed in 64 bits before it becomes a
// real.
double Polygon::Area() const {
    const int n = NumberOfPoints();
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    int cur = 1, next = 2;
    for (int pass = 0; pass < n; ++pass) {
        const std::int64_t forward = static_cast<std::int64_t>(XOf(cur)) * YOf(next);
        const std::int64_t backward = static_cast<std::int64_t>(XOf(next)) * YOf(cur);
        sum = (sum + static_cast<double>(forward)) - static_cast<double>(backward);
        cur = next;
        next = NextPointAfter(next);
    }
    return sum / 2.0;
}

// ---- Editing, renumbering and transforms ----

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kQuarterTurn = 1.5707963267948966;
constexpr int kOnePassThreshold = 5; // runs this long are moved with one resize instead of point by point
// Point numbers and the upper bound of Points must stay within the 32-bit range.
constexpr std::int64_t kMostPoints = std::numeric_limits<std::int32_t>::max() / 2;

// Sums of coordinates are formed in 64 bits and kept inside the 32-bit range rather than wrapping.
std::int32_t clampToInt(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

bool Polygon::IsPointNumber(int point) const {
    return point >= 1 && point <= NumberOfPoints();
}

// Walks steps places round the ring, forward for positive steps and backward for negative: with 5
// points, point 2 and -3 steps give -1, which wraps to 4. An invalid point, including any point on
// an empty polygon, gives 1 without dividing.
int Polygon::StepPointsAway(int point, int steps) const {
    const int n = NumberOfPoints();
    if (point < 1 || point > n)
        return 1;
    const std::int64_t target = static_cast<std::int64_t>(point) + steps;
    // The remainder truncates toward zero, so a negative or zero result is moved up by n into 1 to
    // n.
    std::int64_t result = target - n * (target / n);
    if (result < 1)
        result += n;
    return static_cast<int>(result);
}

// A number past the last point removes the last point and 0 removes point 1; a negative number, or
// any call on an empty polygon, throws through ElementAt.
void Polygon::RemovePoint(int point) {
    const int n = NumberOfPoints();
    if (point > n)
        point = n;
    else if (point == 0)
        point = 1;
    const std::int64_t xIndex = 2 * static_cast<std::int64_t>(point) - 1;
    ElementAt(xIndex);
    ElementAt(xIndex + 1);
    const auto at = Points.begin() + static_cast<std::ptrdiff_t>(xIndex);
    Points.erase(at, at + 2);
}

// The new point takes the given number and later points move up by one. 0 does nothing, a number
// past the last point appends, and a negative number throws.
void Polygon::InsertPoint(int point, int x, int y) {
    if (point == 0)
        return;
    if (point > NumberOfPoints()) {
        AddPoint(x, y);
        return;
    }
    const std::int64_t xIndex = 2 * static_cast<std::int64_t>(point) - 1;
    ElementAt(xIndex);
    const auto at = Points.begin() + static_cast<std::ptrdiff_t>(xIndex);
    Points.insert(at, {x, y});
}

// Does nothing unless both numbers name points; a's coordinates are saved before b's are written
// over them.
void Polygon::SwapPoints(int a, int b) {
    if (NumberOfPoints() < 2 || !IsPointNumber(a) || !IsPointNumber(b))
        return;
    const std::int32_t xa = XOf(a), ya = YOf(a);
    SetPoint(a, XOf(b), YOf(b));
    SetPoint(b, xa, ya);
}

// A fresh polygon of the same size with every point copied; its slot 0 stays 0.
std::unique_ptr<Polygon> Polygon::Copy() const {
    auto copy = std::make_unique<Polygon>();
    copy->Points.assign(Points.size(), 0);
    for (std::size_t i = 1; i < Points.size(); ++i)
        copy->Points[i] = Points[i];
    return copy;
}

// Each point moves up one number and the last moves to point 1. An empty polygon throws on reading
// point 0.
void Polygon::IterateBackward() {
    const int n = NumberOfPoints();
    const std::int32_t lastX = XOf(n), lastY = YOf(n);
    // Running downward reads each predecessor before it is overwritten.
    for (int i = n; i >= 2; --i) {
        const int before = PointBefore(i);
        SetPoint(i, XOf(before), YOf(before));
    }
    SetPoint(1, lastX, lastY);
}

// Moves the points the same way as IterateBackward, not the opposite way.
void Polygon::IterateForward() {
    Polygon::IterateBackward();
}

// Every point i moves to StepPointsAway(i, steps): with 4 points and steps 1, point 4 becomes
// point 1. The new places are gathered in a scratch vector of the same size first, since moving in
// place would overwrite points not yet read.
void Polygon::IteratePoints(int steps) {
    const int n = NumberOfPoints();
    if (n < 2)
        return;
    std::vector<std::int32_t> scratch(2 * static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const auto place = static_cast<std::size_t>(StepPointsAway(i, steps));
        scratch[2 * place - 1] = XOf(i);
        scratch[2 * place] = YOf(i);
    }
    // Slot 0 is left as it is.
    std::copy(scratch.begin() + 1, scratch.end(), Points.begin() + 1);
}

// Reverses the run of count+1 points from start through the point count places on, wrapping round
// the ring: with 6 points, start 5 and count 2 reverse points 5, 6 and 1.
void Polygon::FlipRange(int start, int count) {
    if (count < 2)
        return;
    int j = StepPointsAway(start, count);
    int i = start;
    // One exchange more than half the count: count 3 swaps the outer pair and then the inner pair,
    // while count 2 swaps the ends and then the middle point with itself.
    const int exchanges = count / 2 + 1;
    // A series with more exchanges than points is worked out by whole periods in
    // FlipRangeByPeriods instead of swap by swap.
    if (exchanges > NumberOfPoints() && IsPointNumber(start)) {
        FlipRangeByPeriods(start, j, exchanges);
        return;
    }
    for (int pass = 0; pass < exchanges; ++pass) {
        const std::int32_t xi = XOf(i), yi = YOf(i);
        const std::int32_t xj = XOf(j), yj = YOf(j);
        SetPoint(i, xj, yj);
        SetPoint(j, xi, yi);
        i = NextPointAfter(i);
        j = PointBefore(j);
    }
}

// The exchanged pair comes back to (start, end) after n exchanges, so a long series repeats one
// permutation of the places; its repeats are taken cycle by cycle instead of exchange by exchange.
void Polygon::FlipRangeByPeriods(int start, int end, int exchanges) {
    const int n = NumberOfPoints();
    // Runs the same pairs as FlipRange, but swaps entries of a place-indexed vector instead of
    // points; each call starts again from (start, end).
    const auto exchangeSeries = [&](std::vector<int>& source, int count) {
        int i = start, j = end;
        for (int pass = 0; pass < count; ++pass) {
            std::swap(source[static_cast<std::size_t>(i)], source[static_cast<std::size_t>(j)]);
            i = NextPointAfter(i);
            j = PointBefore(j);
        }
    };
    // After one period of n exchanges, period[p] names the original place whose point stands at p.
    std::vector<int> period(static_cast<std::size_t>(n) + 1);
    for (int place = 0; place <= n; ++place)
        period[static_cast<std::size_t>(place)] = place;
    exchangeSeries(period, n);

    const int repeats = exchanges / n;
    std::vector<int> source(static_cast<std::size_t>(n) + 1, 0);
    std::vector<bool> seen(static_cast<std::size_t>(n) + 1, false);
    for (int place = 1; place <= n; ++place) {
        if (seen[static_cast<std::size_t>(place)])
            continue;
        std::vector<int> cycle;
        // Following period from a place walks its cycle; moving repeats steps along that cycle
        // gives the source after repeats whole periods, and every place is visited once.
        for (int p = place; !seen[static_cast<std::size_t>(p)]; p = period[static_cast<std::size_t>(p)]) {
            seen[static_cast<std::size_t>(p)] = true;
            cycle.push_back(p);
        }
        const std::size_t length = cycle.size();
        for (std::size_t k = 0; k < length; ++k)
            source[static_cast<std::size_t>(cycle[k])] =
                cycle[(k + static_cast<std::size_t>(repeats)) % length];
    }
    // The remaining exchanges start again from (start, end), as the pairs do after whole periods;
    // source[p] then names the original place of the point that ends at p.
    exchangeSeries(source, exchanges % n);

    // Points are read from a copy, since writing the places in order would overwrite sources not
    // yet read.
    const std::vector<std::int32_t> before = Points;
    for (int place = 1; place <= n; ++place) {
        const auto from = static_cast<std::size_t>(source[static_cast<std::size_t>(place)]);
        SetPoint(place, before[2 * from - 1], before[2 * from]);
    }
}

// Sums are formed in 64 bits and clamped, so a point moved past the 32-bit range stops at its end.
void Polygon::MoveBy(int dx, int dy) {
    const int n = NumberOfPoints();
    for (int k = 1; k <= n; ++k)
        SetPoint(k, clampToInt(static_cast<std::int64_t>(XOf(k)) + dx),
                 clampToInt(static_cast<std::int64_t>(YOf(k)) + dy));
}

// Mirrors x about the rounded centre of the bounding box. Example: edges 0 and 10 give centre 5,
// so 2 becomes 8; edges 0 and 3 round the centre up to 2, so the mirrored box runs from 1 to 4.
// Fewer than two points do nothing.
void Polygon::FlipHorizontal() {
    const int n = NumberOfPoints();
    if (n < 2)
        return;
    const std::int64_t c = XCenter();
    for (int k = 1; k <= n; ++k)
        SetPoint(k, clampToInt(c - (XOf(k) - c)), YOf(k));
}

void Polygon::FlipVertical() {
    const int n = NumberOfPoints();
    if (n < 2)
        return;
    const std::int64_t c = YCenter();
    for (int k = 1; k <= n; ++k)
        SetPoint(k, XOf(k), clampToInt(c - (YOf(k) - c)));
}

// Scales each point's offset from the bounding-box centre by the percentages, rounding each
// offset: with centre x 5 and 200%, x 8 becomes 5 + 6 = 11. A negative percentage mirrors as well.
// Fewer than two points do nothing.
void Polygon::Scale(double xPercent, double yPercent) {
    const int n = NumberOfPoints();
    if (n < 2)
        return;
    const std::int64_t cx = XCenter(), cy = YCenter();
    const double fx = xPercent / 100, fy = yPercent / 100;
    for (int k = 1; k <= n; ++k) {
        const auto dx = static_cast<double>(XOf(k) - cx);
        const auto dy = static_cast<double>(YOf(k) - cy);
        SetPoint(k, clampToInt(cx + RealToInt(fx * dx)), clampToInt(cy + RealToInt(fy * dy)));
    }
}

// Shears about the bounding-box centre: the top edge moves xPercent of the width toward larger x
// and the bottom edge as far the other way, while the left edge moves yPercent of the height
// toward larger y and the right edge the other way. Example: a 10 by 10 box and xPercent 10 give
// kx 0.2, so a point 5 above the centre moves 1. Both offsets use the original coordinates.
void Polygon::Skew(double xPercent, double yPercent) {
    const int n = NumberOfPoints();
    if (n < 2)
        return;
    const std::int64_t cx = XCenter(), cy = YCenter();
    const std::int64_t w = static_cast<std::int64_t>(RightEdge()) - LeftEdge();
    const std::int64_t h = static_cast<std::int64_t>(BottomEdge()) - TopEdge();
    // A flat polygon lies on the centre line it would be sheared along, so its offsets are 0; the
    // factor is set to 0 rather than divided by zero.
    const double kx =
        h == 0 ? 0.0 : (2.0 * (xPercent * static_cast<double>(w))) / static_cast<double>(h * 100);
    const double ky =
        w == 0 ? 0.0 : (2.0 * (yPercent * static_cast<double>(h))) / static_cast<double>(w * 100);
    for (int k = 1; k <= n; ++k) {
        const std::int64_t x = XOf(k), y = YOf(k);
        const double newX = static_cast<double>(x) + static_cast<double>(cy - y) * kx;
        const double newY = static_cast<double>(y) + static_cast<double>(cx - x) * ky;
        SetPoint(k, RealToInt(newX), RealToInt(newY));
    }
}

// Turns each point about (x, y) by degrees through its polar angle; with y growing downward, a
// positive angle turns clockwise on screen. Example: (10, 0) about (0, 0) by 90 becomes (0, 10). A
// point on the pivot stays put, and results are rounded and clamped by RealToInt.
void Polygon::RotateAround(int x, int y, double degrees) {
    const double turn = degrees * kRadiansPerDegree;
    const int n = NumberOfPoints();
    for (int k = 1; k <= n; ++k) {
        const std::int32_t px = XOf(k), py = YOf(k);
        const auto dx = static_cast<double>(static_cast<std::int64_t>(px) - x);
        const auto dy = static_cast<double>(static_cast<std::int64_t>(py) - y);
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r == 0.0)
            continue;
        double theta = std::acos(dx / r);
        if (py < y)
            theta = -theta;
        theta += turn;
        SetPoint(k, RealToInt(x + r * std::cos(theta)), RealToInt(y + r * std::sin(theta)));
    }
}

void Polygon::RotateAroundCenter(double degrees) {
    RotateAround(XCenter(), YCenter(), degrees);
}

// Moves both ends of a row of Line by distance * (dy, -dx) / length, across the segment: (0,0) to
// (10,0) moved by 2 lies on y = -2. For a ring that Clockwise reports as clockwise, a positive
// distance moves every edge outward. Rows outside 0 to 2 throw.
void Polygon::ShiftLine(int row, int distance) {
    if (row < 0 || row > 2)
        throw OutOfBoundsException("Polygon: segment row out of bounds");
    auto& segment = Line[static_cast<std::size_t>(row)];
    const double dx = segment[3] - segment[1];
    const double dy = segment[4] - segment[2];
    const double length = std::sqrt(dx * dx + dy * dy);
    // A segment of length 0 has no direction to move across, so it stays where it is.
    if (length == 0.0)
        return;
    const double a = std::acos(dx / length) - kQuarterTurn;
    double ox = std::cos(a) * distance;
    const double oy = std::sin(a) * distance;
    if (dy < 0)
        ox = -ox;
    segment[1] += ox;
    segment[3] += ox;
    segment[2] += oy;
    segment[4] += oy;
}

// ---- Runs of points ----

void Polygon::RemoveRange(int start, int count) {
    // Removes the count points that follow start round the ring, not start itself; count is held
    // to 0 through n.
    const int n = NumberOfPoints();
    const int c = std::max(std::min(count, n), 0);
    if (c == 0)
        return;
    // Any start outside 1 to n becomes 1, since the point before it is n and the point after n is
    // 1.
    const int s = NextPointAfter(PointBefore(start));
    if (c < kOnePassThreshold)
        RemoveRunOneByOne(s, c);
    else
        RemoveRunInOnePass(s, c);
}

// Each round removes the point after s; when that point lies below s, as after wrapping to point
// 1, s moves down one to keep naming the same point.
void Polygon::RemoveRunOneByOne(int start, int count) {
    int s = start;
    for (int removed = 0; removed < count; ++removed) {
        const int next = NextPointAfter(s);
        RemovePoint(next);
        if (next < s)
            --s;
    }
}

// The removed run is start+1 through last, wrapping past n when last is not above start. Without a
// wrap, the points after last slide down behind start; with one, the kept points last+1 through
// start slide down to begin at 1. A count of n keeps nothing. The vector is then cut to the
// remaining points.
void Polygon::RemoveRunInOnePass(int start, int count) {
    const int n = NumberOfPoints();
    const int last = StepPointsAway(start, count);
    const auto moveTo = [this](int to, int from) {
        Points[2 * static_cast<std::size_t>(to) - 1] = Points[2 * static_cast<std::size_t>(from) - 1];
        Points[2 * static_cast<std::size_t>(to)] = Points[2 * static_cast<std::size_t>(from)];
    };
    if (last > start) {
        for (int from = last + 1, to = start + 1; from <= n; ++from, ++to)
            moveTo(to, from);
    } else {
        for (int from = last + 1, to = 1; from <= start; ++from, ++to)
            moveTo(to, from);
    }
    Points.resize(2 * static_cast<std::size_t>(n - count) + 1);
}

// Inserts count copies of (x, y) right after start; a start below 1 also lands after point 1, and
// an empty polygon simply gets the copies. A total past kMostPoints throws length_error before
// anything changes.
void Polygon::InsertRange(int start, int count, int x, int y) {
    const int c = std::max(count, 0);
    if (c == 0)
        return;
    const int n = NumberOfPoints();
    if (n + static_cast<std::int64_t>(c) > kMostPoints)
        throw std::length_error("Polygon: too many points");
    // A start beyond the last point appends, as a start on the last point does.
    const int s = n == 0 ? 0 : std::clamp(start, 1, n);
    if (c >= kOnePassThreshold) {
        InsertRunInOnePass(s, c, x, y);
        return;
    }
    // An index past the last point appends, so s + 1 on the last point adds at the end.
    for (int inserted = 0; inserted < c; ++inserted)
        InsertPoint(n == 0 ? 1 : s + 1, x, y);
}

// Moves the points after start up by count, from the top down so no point is overwritten before it
// is copied, then fills the gap with (x, y).
void Polygon::InsertRunInOnePass(int start, int count, int x, int y) {
    const int n = NumberOfPoints();
    Points.resize(2 * (static_cast<std::size_t>(n) + static_cast<std::size_t>(count)) + 1);
    for (int from = n; from > start; --from) {
        const auto to = static_cast<std::size_t>(from) + static_cast<std::size_t>(count);
        Points[2 * to - 1] = Points[2 * static_cast<std::size_t>(from) - 1];
        Points[2 * to] = Points[2 * static_cast<std::size_t>(from)];
    }
    for (int place = start + 1; place <= start + count; ++place)
        SetPoint(place, x, y);
}

void Polygon::InsertPolygon(const Polygon* other, int position, bool reversed) {
    if (other == nullptr)
        return;
    // Inserting a polygon into itself reads the points as they were before the insertion.
    std::unique_ptr<Polygon> snapshot;
    if (other == this) {
        snapshot = Copy();
        other = snapshot.get();
    }
    // The copies go after position, normalised as in RemoveRange so an invalid position becomes 1.
    // Placeholders are inserted first and then overwritten in order, or starting from other's last
    // point when reversed.
    const int s = NextPointAfter(PointBefore(position));
    const int m = other->NumberOfPoints();
    if (m == 0)
        return;
    InsertRange(s, m, 0, 0);
    int place = NextPointAfter(s);
    for (int written = 0; written < m; ++written) {
        const int source = reversed ? m - written : written + 1;
        SetPoint(place, other->XOf(source), other->YOf(source));
        place = NextPointAfter(place);
    }
}

// ---- Segments, outlines and merging ----

namespace {

// Coordinates of one row of Line, read from its slots 1 to 4.
struct Segment {
    double x1, y1, x2, y2;
};

Segment segmentOf(const std::array<double, 5>& row) {
    return {row[1], row[2], row[3], row[4]};
}

// Cross product of the two directions, which is 0 when the segments are parallel or collinear.
double denominator(const Segment& a, const Segment& b) {
    return (a.x2 - a.x1) * (b.y2 - b.y1) - (a.y2 - a.y1) * (b.x2 - b.x1);
}

// Fraction along the first segment at which the lines through both segments cross: 0 at its start,
// 1 at its end.
double positionAlongFirst(const Segment& a, const Segment& b, double d) {
    return ((a.y1 - b.y1) * (b.x2 - b.x1) - (a.x1 - b.x1) * (b.y2 - b.y1)) / d;
}

} // namespace

// True only when the crossing lies strictly inside both segments; touching at an end, or parallel
// or collinear segments, give false.
bool Polygon::LinesIntersect() const {
    const Segment a = segmentOf(Line[1]);
    const Segment b = segmentOf(Line[2]);
    const double d = denominator(a, b);
    if (d == 0.0)
        return false;
    const double ua = positionAlongFirst(a, b, d);
    const double ub = ((a.y1 - b.y1) * (a.x2 - a.x1) - (a.x1 - b.x1) * (a.y2 - a.y1)) / d;
    return 0 < ua && ua < 1 && 0 < ub && ub < 1;
}

// Writes the crossing of the lines through rows 1 and 2 into slots 1 and 2 of row 0, even when it
// lies outside the segments.
void Polygon::GetIntersection() {
    const Segment a = segmentOf(Line[1]);
    const Segment b = segmentOf(Line[2]);
    const double d = denominator(a, b);
    // Parallel lines have no crossing; the previous one is left in place.
    if (d == 0.0)
        return;
    const double ua = positionAlongFirst(a, b, d);
    Line[0][1] = a.x1 + (ua * a.x2 - ua * a.x1);
    Line[0][2] = a.y1 + (ua * a.y2 - ua * a.y1);
}

// Offsets the ring by distance. For each corner j, the edges into and out of j are shifted with
// ShiftLine; if the shifted edges cross, their crossing replaces j, otherwise the end of the first
// and the start of the second both go in, so the point count can grow.
void Polygon::Carve(int distance) {
    const int n = NumberOfPoints();
    // A single point or none has no edge to move.
    if (n < 2)
        return;
    std::vector<double> outline;
    outline.reserve(4 * static_cast<std::size_t>(n) + 2);
    for (int i = 1; i <= n; ++i) {
        const int j = NextPointAfter(i);
        const int k = NextPointAfter(j);
        Line[1] = {0.0, double(XOf(i)), double(YOf(i)), double(XOf(j)), double(YOf(j))};
        Line[2] = {0.0, double(XOf(j)), double(YOf(j)), double(XOf(k)), double(YOf(k))};
        ShiftLine(1, distance);
        ShiftLine(2, distance);
        // Parallel edges leave row 0 stale, but LinesIntersect is then false, so the stale
        // crossing is not used.
        GetIntersection();
        if (LinesIntersect()) {
            outline.insert(outline.end(), {Line[0][1], Line[0][2]});
        } else {
            outline.insert(outline.end(), {Line[1][3], Line[1][4], Line[2][1], Line[2][2]});
        }
    }
    // Closes with the end of the last shifted edge, which is the edge from point 1 to point 2.
    outline.insert(outline.end(), {Line[2][3], Line[2][4]});
    // The outline is rebuilt with its real coordinates rounded by RealToInt.
    Points.resize(outline.size() + 1);
    for (std::size_t i = 0; i < outline.size(); ++i)
        Points[i + 1] = RealToInt(outline[i]);
}

bool Polygon::SamePoint(int point, const Polygon& other, int otherPoint) const {
    return XOf(point) == other.XOf(otherPoint) && YOf(point) == other.YOf(otherPoint);
}

// Both passes are bounded by the point count before cleaning.
void Polygon::ClearArtefacts() {
    const int bound = NumberOfPoints();
    RemoveDuplicates(bound);
    if (bound > 2)
        FoldSpikes(bound);
}

// Removes a point equal to the next one, comparing the last point with point 1: (1,1), (1,1),
// (2,2) keeps one (1,1). After a removal, the point that took its number is compared with its new
// neighbour.
void Polygon::RemoveDuplicates(int bound) {
    int a = 1;
    int b = NextPointAfter(a);
    int steps = 1;
    // Only steps that remove nothing count, so the bound is reached after a full clean turn.
    while (steps <= bound && NumberOfPoints() > 0) {
        if (SamePoint(a, *this, b)) {
            RemovePoint(a);
            if (a > NumberOfPoints())
                a = 1;
            b = NextPointAfter(a);
        } else {
            ++steps;
            a = NextPointAfter(a);
            b = NextPointAfter(b);
        }
    }
}

// A point equal to the one two places on marks a spike (a, tip, a again). Both a and the tip are
// removed, and the walk resumes at the point before a.
void Polygon::FoldSpikes(int bound) {
    int a = 1;
    int b = NextPointAfter(NextPointAfter(a));
    int steps = 1;
    while (steps <= bound && NumberOfPoints() >= 3) {
        if (SamePoint(a, *this, b)) {
            // The outline runs out from a to its neighbour and straight back: drop a and the tip.
            const int tip = NextPointAfter(a);
            const int before = PointBefore(a);
            RemovePoint(a);
            RemovePoint(tip > a ? tip - 1 : tip);
            // Renumbers before for the removals below it: with a at point 1, before is n, and
            // removing points 1 and 2 makes it n-2.
            const int removedBelow = (a < before ? 1 : 0) + (tip < before ? 1 : 0);
            a = before - removedBelow;
            if (NumberOfPoints() < 3)
                break;
            b = NextPointAfter(NextPointAfter(a));
        } else {
            a = NextPointAfter(a);
            b = NextPointAfter(b);
            ++steps;
        }
    }
}

// Looks for an edge i to i+1 of this ring that matches an edge of other run the opposite way, j to
// the point before j. From the first match, the run is grown backward on this ring and forward on
// other, then the other way round, with each loop held to a ring's count. count is the number of
// shared points, first and last bound the run on this ring, and firstTwin and lastTwin are their
// matches.
bool Polygon::FindJointEdge(const Polygon& other, JointEdge& edge) const {
    const int nA = NumberOfPoints();
    const int nB = other.NumberOfPoints();
    for (int i = 1; i <= nA; ++i) {
        for (int j = nB; j >= 1; --j) {
            if (!SamePoint(i, other, j) || !SamePoint(NextPointAfter(i), other, other.PointBefore(j)))
                continue;
            edge = {i, NextPointAfter(i), j, other.PointBefore(j), 2};
            for (int steps = 0; steps < nA && SamePoint(PointBefore(edge.first), other,
                                                        other.NextPointAfter(edge.firstTwin));
                 ++steps) {
                edge.first = PointBefore(edge.first);
                edge.firstTwin = other.NextPointAfter(edge.firstTwin);
                ++edge.count;
            }
            for (int steps = 0;
                 steps < nB && SamePoint(NextPointAfter(edge.last), other, other.PointBefore(edge.lastTwin));
                 ++steps) {
                edge.last = NextPointAfter(edge.last);
                edge.lastTwin = other.PointBefore(edge.lastTwin);
                ++edge.count;
            }
            return true;
        }
    }
    return false;
}

// Returns the shared run as a polygon of its own, from first forward; the polygon is empty when
// either ring is empty or nothing is shared.
std::unique_ptr<Polygon> Polygon::ReturnJointEdgeWith(const Polygon& other) const {
    auto result = std::make_unique<Polygon>();
    JointEdge edge;
    if (NumberOfPoints() == 0 || other.NumberOfPoints() == 0 || !FindJointEdge(other, edge))
        return result;
    result->Points.assign(2 * static_cast<std::size_t>(edge.count) + 1, 0);
    int point = edge.first;
    for (int k = 1; k <= edge.count; ++k) {
        result->SetPoint(k, XOf(point), YOf(point));
        point = NextPointAfter(point);
    }
    return result;
}

// Joins other to this ring along their shared run, replacing the run's inner points with other's
// unshared points. Returns false and changes nothing when either ring has fewer than three points
// or no run is shared.
bool Polygon::MergeWith(const Polygon& other) {
    // Merging a polygon with itself reads the other side as it was before the merge.
    std::unique_ptr<Polygon> snapshot;
    const Polygon* source = &other;
    if (source == this) {
        snapshot = Copy();
        source = snapshot.get();
    }
    const int nA = NumberOfPoints();
    const int nB = source->NumberOfPoints();
    if (nA < 3 || nB < 3)
        return false;
    JointEdge edge;
    if (!FindJointEdge(*source, edge))
        return false;
    // A joint edge that runs all the way round either ring leaves no outline to join.
    if (edge.count > nA || edge.count > nB)
        return false;
    // Turning back by first places edge.first at point n, so the run's later points begin at point
    // 1.
    IteratePoints(-edge.first);
    // Removes the run after first, up to and including last; first stays as the final point.
    for (int k = 1; k < edge.count; ++k)
        RemovePoint(1);
    int twin = edge.lastTwin;
    // Prepends lastTwin, standing in for last, and other's unshared points walked backward from
    // it. The ring then runs from first through other's outline to lastTwin and on through the
    // rest of this ring.
    for (int k = 0; k < nB - edge.count + 1; ++k) {
        InsertPoint(1, source->XOf(twin), source->YOf(twin));
        twin = source->PointBefore(twin);
    }
    // Removes the duplicates and spikes left where the rings met.
    Polygon::ClearArtefacts();
    return true;
}
