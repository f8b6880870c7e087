#include "controls/Polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kVerticalSlope = 100000; // stands in for the infinite slope of a vertical edge
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kFarthestDistance = 1000000.0;

// Differences of coordinates are formed in 64 bits so that huge coordinates cannot overflow.
std::int64_t diff(std::int64_t a, std::int64_t b) {
    return a - b;
}

} // namespace

Polygon::Polygon() : Points{0} {}

Polygon::~Polygon() = default;

void Polygon::CommentAndVersion() {}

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

std::int32_t Polygon::ElementAt(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(Points.size()))
        throw OutOfBoundsException("Polygon: point index out of bounds");
    return Points[static_cast<std::size_t>(index)];
}

std::int32_t Polygon::XOf(int point) const {
    return ElementAt(2 * static_cast<std::int64_t>(point) - 1);
}

std::int32_t Polygon::YOf(int point) const {
    return ElementAt(2 * static_cast<std::int64_t>(point));
}

void Polygon::SetPoint(int point, std::int32_t x, std::int32_t y) {
    ElementAt(2 * static_cast<std::int64_t>(point) - 1);
    ElementAt(2 * static_cast<std::int64_t>(point));
    const auto xIndex = static_cast<std::size_t>(2 * static_cast<std::int64_t>(point) - 1);
    Points[xIndex] = x;
    Points[xIndex + 1] = y;
}

int Polygon::NumberOfPoints() const {
    const auto upperBound = static_cast<std::int64_t>(Points.size()) - 1;
    return static_cast<int>(upperBound / 2);
}

void Polygon::AddPoint(int x, int y) {
    Points.push_back(x);
    Points.push_back(y);
}

int Polygon::NextPointAfter(int point) const {
    const std::int64_t next = static_cast<std::int64_t>(point) + 1;
    return (next >= 1 && next <= NumberOfPoints()) ? static_cast<int>(next) : 1;
}

int Polygon::PointBefore(int point) const {
    const std::int64_t before = static_cast<std::int64_t>(point) - 1;
    const int n = NumberOfPoints();
    return (before >= 1 && before <= n) ? static_cast<int>(before) : n;
}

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

double slope(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    if (x2 == x1)
        return static_cast<double>(diff(y2, y1) * kVerticalSlope);
    return static_cast<double>(diff(y2, y1)) / static_cast<double>(diff(x2, x1));
}

} // namespace

double Polygon::Ascent(int point) const {
    const std::int32_t xk = XOf(point);
    const std::int32_t yk = YOf(point);
    const int j = NextPointAfter(point);
    return slope(xk, yk, XOf(j), YOf(j));
}

double Polygon::HypoAscent(int point) const {
    if (NumberOfPoints() < 3)
        return 0.0;
    const int a = PointBefore(point);
    const int b = NextPointAfter(point);
    return slope(XOf(a), YOf(a), XOf(b), YOf(b));
}

bool Polygon::IsWithin(int x, int y) const {
    const int n = NumberOfPoints();
    if (n < 2)
        return false;
    bool inside = false;
    for (int i = 1; i <= n; ++i) {
        const int j = NextPointAfter(i);
        const std::int64_t xi = XOf(i), yi = YOf(i), xj = XOf(j), yj = YOf(j);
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

double Polygon::DistanceToPoint(int point, int x, int y) const {
    if (point > NumberOfPoints())
        return 0.0;
    return distance(x, y, XOf(point), YOf(point));
}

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
        if (by * ax < bx * ay)
            turn = -turn;
        sum += turn;
        prev = cur;
        cur = next;
        next = NextPointAfter(next);
    }
    return 0 < sum;
}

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
