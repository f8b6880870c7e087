#pragma once

#include "controls/Polygon.h"

#include <QPolygon>

// Shared figure helpers of the polygon tests.
namespace polygontest {

inline void fill(Polygon& polygon, const QPolygon& points) {
    for (const QPoint& p : points)
        polygon.AddPoint(p.x(), p.y());
}

inline QPolygon pointsOf(const Polygon& polygon) {
    QPolygon result;
    for (int k = 1; k <= polygon.NumberOfPoints(); ++k)
        result << QPoint(polygon.Points[2 * k - 1], polygon.Points[2 * k]);
    return result;
}

inline QPolygon square() {
    return QPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}
inline QPolygon triangle() {
    return QPolygon({{0, 0}, {8, 5}, {0, 10}});
}
inline QPolygon lShape() {
    return QPolygon({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
}

// P1 ... Pn: distinct points whose x is the point's own number, so orders are easy to read.
inline QPolygon numbered(int count) {
    QPolygon result;
    for (int k = 1; k <= count; ++k)
        result << QPoint(k, 100 + k);
    return result;
}

inline QPolygon reversed(const QPolygon& points) {
    QPolygon result;
    for (auto it = points.crbegin(); it != points.crend(); ++it)
        result << *it;
    return result;
}

} // namespace polygontest

// Opens the protected renumbering member to the tests.
class OpenPolygon : public Polygon {
  public:
    using Polygon::IteratePoints;
};

namespace polygontest {

inline QPolygon pick(const QPolygon& points, std::initializer_list<int> numbers) {
    QPolygon result;
    for (int k : numbers)
        result << points[k - 1];
    return result;
}

} // namespace polygontest
