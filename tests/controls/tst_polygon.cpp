// The polygon's data, navigation and queries.
#include "PolygonTestHelpers.h"
#include "TestMain.h"
#include "controls/Polygon.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace polygontest;

namespace {
// Extremes of int, used to probe wrap-around and overflow in point numbers and coordinates.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
} // namespace

class PolygonTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void newPolygonHoldsOnlyElementZero();
    void addPointAppendsXThenY();
    void countIgnoresAnOddLastElement();
    void navigation_data();
    void navigation();
    void measures_data();
    void measures();
    void slopes_data();
    void slopes();
    void isWithin_data();
    void isWithin();
    void angleFromCenter_data();
    void angleFromCenter();
    void closestPointTo_data();
    void closestPointTo();
    void distanceToPoint_data();
    void distanceToPoint();
    void pointNumbersOutsideTheListRaise_data();
    void pointNumbersOutsideTheListRaise();
};

void PolygonTest::newPolygonHoldsOnlyElementZero() {
    Polygon polygon;
    // Element 0 of Points is a placeholder, so point k keeps x at index 2k-1 and y at 2k.
    QCOMPARE(polygon.Points, std::vector<std::int32_t>{0});
    QCOMPARE(polygon.NumberOfPoints(), 0);
    for (const auto& row : polygon.Line)
        for (double value : row)
            QCOMPARE(value, 0.0);
}

void PolygonTest::addPointAppendsXThenY() {
    Polygon polygon;
    polygon.AddPoint(3, 4);
    QCOMPARE(polygon.Points, (std::vector<std::int32_t>{0, 3, 4}));
    polygon.AddPoint(3, 4); // repeated points stay
    QCOMPARE(polygon.Points, (std::vector<std::int32_t>{0, 3, 4, 3, 4}));
    QCOMPARE(polygon.NumberOfPoints(), 2);
}

void PolygonTest::countIgnoresAnOddLastElement() {
    Polygon polygon;
    // Five elements after the placeholder make two whole points and the lone 99 is ignored, so
    // RightEdge is 3; with the placeholder cleared too the count is 0.
    polygon.Points = {0, 1, 2, 3, 4, 99};
    QCOMPARE(polygon.NumberOfPoints(), 2);
    QCOMPARE(polygon.RightEdge(), 3);
    polygon.Points.clear();
    QCOMPARE(polygon.NumberOfPoints(), 0);
}

void PolygonTest::navigation_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("expected");
    // On four points 3 gives 4 and 4 wraps to 1; any number outside the points, 0, negatives, 9
    // and both extremes, gives 1.
    const QList<QPair<int, int>> next = {{3, 4}, {4, 1}, {0, 1}, {-3, 1}, {9, 1}, {kMax, 1}, {kMin, 1}};
    for (const auto& [k, expected] : next)
        QTest::addRow("next of %d on 4", k) << 4 << true << k << expected;
    // 2 gives 1 and 1 wraps to 4; 5, 0, 9 and both extremes give 4.
    const QList<QPair<int, int>> before = {{2, 1}, {1, 4}, {5, 4}, {0, 4}, {9, 4}, {kMin, 4}, {kMax, 4}};
    for (const auto& [k, expected] : before)
        QTest::addRow("before %d on 4", k) << 4 << false << k << expected;
    // With no points NextPointAfter still answers 1 and PointBefore the count 0; one point is its
    // own neighbour both ways.
    QTest::newRow("next on empty") << 0 << true << 1 << 1;
    QTest::newRow("next of 0 on empty") << 0 << true << 0 << 1;
    QTest::newRow("before on empty") << 0 << false << 1 << 0;
    QTest::newRow("before 2 on empty") << 0 << false << 2 << 0;
    QTest::newRow("next on one point") << 1 << true << 1 << 1;
    QTest::newRow("before on one point") << 1 << false << 1 << 1;
}

void PolygonTest::navigation() {
    QFETCH(int, count);
    QFETCH(bool, forward);
    QFETCH(int, point);
    QFETCH(int, expected);
    Polygon polygon;
    fill(polygon, numbered(count));
    QCOMPARE(forward ? polygon.NextPointAfter(point) : polygon.PointBefore(point), expected);
}

void PolygonTest::measures_data() {
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<QRect>("edges"); // left, top, right, bottom as x1, y1, x2, y2
    QTest::addColumn<QPoint>("center");
    QTest::addColumn<double>("area");
    QTest::addColumn<bool>("clockwise");
    auto edges = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
    QTest::newRow("no points") << QPolygon() << edges(0, 0, 0, 0) << QPoint(0, 0) << 0.0 << false;
    QTest::newRow("one point") << QPolygon({{3, 4}}) << edges(3, 4, 3, 4) << QPoint(3, 4) << 0.0 << false;
    QTest::newRow("two points") << QPolygon({{0, 0}, {6, 2}}) << edges(0, 0, 6, 2) << QPoint(3, 1) << 0.0
                                << false;
    // The rows fix the triangle as (0,0), (8,5), (0,10); Area is half the shoelace sum, (0 + 80 +
    // 0) / 2 = 40, positive for this order with y downward, and reversing flips the sign.
    QTest::newRow("triangle") << triangle() << edges(0, 0, 8, 10) << QPoint(4, 5) << 40.0 << true;
    QTest::newRow("triangle reversed")
        << reversed(triangle()) << edges(0, 0, 8, 10) << QPoint(4, 5) << -40.0 << false;
    QTest::newRow("square") << square() << edges(0, 0, 10, 10) << QPoint(5, 5) << 100.0 << true;
    QTest::newRow("square reversed") << reversed(square()) << edges(0, 0, 10, 10) << QPoint(5, 5) << -100.0
                                     << false;
    QTest::newRow("L-shape") << lShape() << edges(0, 0, 20, 20) << QPoint(10, 10) << 300.0 << true;
    // A repeated point keeps the area at 100 but Clockwise comes out false, while the collinear
    // point below leaves it true, so Clockwise does not follow the sign of Area alone.
    QTest::newRow("repeated point") << QPolygon({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}})
                                    << edges(0, 0, 10, 10) << QPoint(5, 5) << 100.0 << false;
    QTest::newRow("repeated point reversed") << QPolygon({{0, 10}, {10, 10}, {10, 0}, {10, 0}, {0, 0}})
                                             << edges(0, 0, 10, 10) << QPoint(5, 5) << -100.0 << false;
    QTest::newRow("collinear point") << QPolygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}})
                                     << edges(0, 0, 10, 10) << QPoint(5, 5) << 100.0 << true;
    // Edges 0..5 and -5..0 give centre (2.5, -2.5), rounded to (3, -3); the shoelace sum 0 - 25 +
    // 0 halves to -12.5.
    QTest::newRow("odd box halves away from zero")
        << QPolygon({{0, 0}, {5, 0}, {5, -5}}) << edges(0, -5, 5, 0) << QPoint(3, -3) << -12.5 << false;
    QTest::newRow("huge square") << QPolygon({{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}})
                                 << edges(0, 0, 100000, 100000) << QPoint(50000, 50000) << 1e10 << true;
    // Half of kMin + kMax is -0.5, rounded to -1, and the area is expected as exactly 4294967295
    // squared.
    QTest::newRow("extreme square") << QPolygon({{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}})
                                    << edges(kMin, kMin, kMax, kMax) << QPoint(-1, -1)
                                    << std::pow(4294967295.0, 2) << true;
}

void PolygonTest::measures() {
    QFETCH(QPolygon, points);
    QFETCH(QRect, edges);
    QFETCH(QPoint, center);
    QFETCH(double, area);
    QFETCH(bool, clockwise);
    Polygon polygon;
    fill(polygon, points);
    QCOMPARE(polygon.LeftEdge(), edges.left());
    QCOMPARE(polygon.TopEdge(), edges.top());
    QCOMPARE(polygon.RightEdge(), edges.right());
    QCOMPARE(polygon.BottomEdge(), edges.bottom());
    QCOMPARE(polygon.XCenter(), center.x());
    QCOMPARE(polygon.YCenter(), center.y());
    QCOMPARE(polygon.Area(), area);
    QCOMPARE(polygon.Clockwise(), clockwise);
}

void PolygonTest::slopes_data() {
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<int>("point");
    QTest::addColumn<double>("ascent");
    QTest::addColumn<double>("hypoAscent");
    // Ascent(k) is the slope from point k to the next, 5/8 from (0,0) to (8,5); HypoAscent(k) is
    // the chord from the point before to the point after, for point 1 from (0,10) to (8,5), -5/8.
    QTest::newRow("triangle 1") << triangle() << 1 << 0.625 << -0.625;
    // A vertical step counts as its rise times 100000: point 2's chord rises 10 with no run,
    // giving 1000000, and point 3's edge falls 10, giving -1000000.
    QTest::newRow("triangle 2") << triangle() << 2 << -0.625 << 1000000.0;
    QTest::newRow("triangle 3") << triangle() << 3 << -1000000.0 << 0.625;
    // Coincident ends give slope 0, as for one point or for the two-point chord from point 2 back
    // to itself.
    QTest::newRow("one point") << QPolygon({{3, 4}}) << 1 << 0.0 << 0.0;
    QTest::newRow("two points") << QPolygon({{0, 0}, {4, 2}}) << 1 << 0.5 << 0.0;
    QTest::newRow("equal points") << QPolygon({{1, 1}, {1, 1}, {5, 9}}) << 1 << 0.0 << 2.0;
    // HypoAscent accepts 0 and closes the ring through points 3 and 1, though Ascent(0) raises.
    QTest::newRow("chord closing the ring for 0") << triangle() << 0 << 0.625 << -1000000.0;
    // The rise of 30000 becomes 3e9, past int range; the chord from (5,0) to (0,30000) gives 30000
    // / -5 = -6000.
    QTest::newRow("tall vertical edge") << QPolygon({{0, 0}, {0, 30000}, {5, 0}}) << 1 << 3e9 << -6000.0;
}

void PolygonTest::slopes() {
    QFETCH(QPolygon, points);
    QFETCH(int, point);
    QFETCH(double, ascent);
    QFETCH(double, hypoAscent);
    Polygon polygon;
    fill(polygon, points);
    // Ascent raises for 0, so only HypoAscent is asked there.
    if (point >= 1)
        QCOMPARE(polygon.Ascent(point), ascent);
    QCOMPARE(polygon.HypoAscent(point), hypoAscent);
}

void PolygonTest::isWithin_data() {
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("within");
    // Left and top edges count as inside while right and bottom do not: (0,5) on the left edge is
    // in, the right tip (8,5) and the corners (0,0), (0,10) are out.
    const QList<QPair<QPoint, bool>> onTriangle = {{{0, 5}, true},  {{4, 5}, true},  {{7, 5}, true},
                                                   {{8, 5}, false}, {{0, 0}, false}, {{0, 10}, false}};
    for (const auto& [p, within] : onTriangle)
        QTest::addRow("triangle %d,%d", p.x(), p.y()) << triangle() << p << within;
    // Points on the square's left and top edges are in; any point with x or y at 10 is out.
    const QList<QPair<QPoint, bool>> onSquare = {
        {{0, 0}, true},   {{5, 0}, true},    {{0, 5}, true},   {{9, 9}, true},   {{10, 0}, false},
        {{0, 10}, false}, {{10, 10}, false}, {{10, 5}, false}, {{5, 10}, false}, {{-1, 5}, false}};
    for (const auto& [p, within] : onSquare)
        QTest::addRow("square %d,%d", p.x(), p.y()) << square() << p << within;
    QTest::newRow("L-shape inner corner") << lShape() << QPoint(15, 15) << false;
    QTest::newRow("L-shape arm") << lShape() << QPoint(15, 5) << true;
    QTest::newRow("L-shape leg") << lShape() << QPoint(5, 15) << true;
    // Fewer than three points enclose nothing, even at a vertex.
    QTest::newRow("no points") << QPolygon() << QPoint(0, 0) << false;
    QTest::newRow("one point") << QPolygon({{3, 4}}) << QPoint(3, 4) << false;
    QTest::newRow("two points") << QPolygon({{0, 0}, {10, 10}}) << QPoint(2, 5) << false;
    QTest::newRow("repeated point") << QPolygon({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}) << QPoint(5, 5)
                                    << true;
    // The origin lies inside the extreme square, and a point near the corner of the diamond's
    // bounding box lies outside the diamond.
    QTest::newRow("extreme square inside")
        << QPolygon({{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}}) << QPoint(0, 0) << true;
    QTest::newRow("extreme diamond outside")
        << QPolygon({{0, kMin}, {kMax, 0}, {0, kMax}, {kMin, 0}}) << QPoint(kMax - 1, kMax - 1) << false;
}

void PolygonTest::isWithin() {
    QFETCH(QPolygon, points);
    QFETCH(QPoint, position);
    QFETCH(bool, within);
    Polygon polygon;
    fill(polygon, points);
    QCOMPARE(polygon.IsWithin(position.x(), position.y()), within);
}

void PolygonTest::angleFromCenter_data() {
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<int>("point");
    QTest::addColumn<double>("degrees");
    // Angles are atan2 of the offset from the centre (4,5), in degrees with y downward: point 1 at
    // (0,0) gives atan2(-5, -4), about -128.66.
    QTest::newRow("triangle 1") << triangle() << 1 << -128.6598;
    QTest::newRow("triangle 2") << triangle() << 2 << 0.0;
    QTest::newRow("triangle 3") << triangle() << 3 << 128.6598;
    const QList<double> squareAngles = {-135.0, -45.0, 45.0, 135.0};
    for (int k = 1; k <= 4; ++k)
        QTest::addRow("square %d", k) << square() << k << squareAngles[k - 1];
    // Straight left gives +180, not -180, and straight down +90.
    QTest::newRow("directly left is 180") << QPolygon({{0, 5}, {10, 0}, {10, 10}}) << 1 << 180.0;
    QTest::newRow("directly below is 90") << QPolygon({{5, 10}, {0, 0}, {10, 0}}) << 1 << 90.0;
    // The test expects NaN, not 0, for a point on the centre.
    QTest::newRow("one point on the centre") << QPolygon({{3, 4}}) << 1 << qQNaN();
}

void PolygonTest::angleFromCenter() {
    QFETCH(QPolygon, points);
    QFETCH(int, point);
    QFETCH(double, degrees);
    Polygon polygon;
    fill(polygon, points);
    const double angle = polygon.AngleFromCenter(point);
    // NaN equals nothing, so it is checked on its own; other angles are compared within 1e-4
    // because the expected values are rounded.
    if (std::isnan(degrees))
        QVERIFY(std::isnan(angle));
    else
        QVERIFY2(std::fabs(angle - degrees) < 1e-4, qPrintable(QString::number(angle)));
}

void PolygonTest::closestPointTo_data() {
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("closest");
    QTest::newRow("no points") << QPolygon() << QPoint(1, 1) << 0;
    // A single point is answered as 1 even from the far corner of the range, far past the million
    // limit the rows below apply.
    QTest::newRow("one point, far away") << QPolygon({{3, 4}}) << QPoint(kMax, kMin) << 1;
    // Every corner is about 7.07 from (5,5); the tie goes to the lowest number.
    QTest::newRow("square centre, lowest number wins") << square() << QPoint(5, 5) << 1;
    QTest::newRow("square near point 3") << square() << QPoint(9, 12) << 3;
    QTest::newRow("triangle on point 2") << triangle() << QPoint(8, 5) << 2;
    QTest::newRow("all farther than a million") << square() << QPoint(2000000, 0) << 0;
    // Only points closer than a million count: exactly 1000000 away gives 0.
    QTest::newRow("exactly a million away") << QPolygon({{0, 0}, {0, 5}}) << QPoint(1000000, 0) << 0;
    // The 5-pixel distance to point 2 is found although the offsets to point 1 exceed int range.
    QTest::newRow("extreme coordinates")
        << QPolygon({{kMin, kMin}, {kMax, kMax}}) << QPoint(kMax, kMax - 5) << 2;
}

void PolygonTest::closestPointTo() {
    QFETCH(QPolygon, points);
    QFETCH(QPoint, position);
    QFETCH(int, closest);
    Polygon polygon;
    fill(polygon, points);
    QCOMPARE(polygon.ClosestPointTo(position.x(), position.y()), closest);
}

void PolygonTest::distanceToPoint_data() {
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<int>("point");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<double>("distance");
    QTest::newRow("triangle point 2") << triangle() << 2 << QPoint(8, 9) << 4.0;
    // Point 3, (10,10), is 3 and 4 away on the axes, so 5.
    QTest::newRow("square point 3") << square() << 3 << QPoint(13, 14) << 5.0;
    // A number above the count answers 0 instead of raising, unlike 0 and -7 in the raising rows.
    QTest::newRow("point above the count") << triangle() << 4 << QPoint(100, 100) << 0.0;
    QTest::newRow("no points") << QPolygon() << 1 << QPoint(3, 3) << 0.0;
    // kMax - kMin is 4294967295, exact in a double.
    QTest::newRow("extreme coordinates") << QPolygon({{kMin, 0}}) << 1 << QPoint(kMax, 0) << 4294967295.0;
}

void PolygonTest::distanceToPoint() {
    QFETCH(QPolygon, points);
    QFETCH(int, point);
    QFETCH(QPoint, position);
    QFETCH(double, distance);
    Polygon polygon;
    fill(polygon, points);
    QCOMPARE(polygon.DistanceToPoint(point, position.x(), position.y()), distance);
}

void PolygonTest::pointNumbersOutsideTheListRaise_data() {
    using Query = std::function<void(const Polygon&)>;
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<Query>("query");
    // Each query is wrapped in a std::function so one column can carry any member call; its result
    // is dropped.
    QTest::newRow("Ascent 0") << triangle() << Query([](const Polygon& p) { p.Ascent(0); });
    QTest::newRow("Ascent -1") << triangle() << Query([](const Polygon& p) { p.Ascent(-1); });
    QTest::newRow("Ascent above the count") << triangle() << Query([](const Polygon& p) { p.Ascent(4); });
    QTest::newRow("Ascent on no points") << QPolygon() << Query([](const Polygon& p) { p.Ascent(1); });
    QTest::newRow("Ascent of the lowest int")
        << triangle() << Query([](const Polygon& p) { p.Ascent(kMin); });
    QTest::newRow("AngleFromCenter 0") << square() << Query([](const Polygon& p) { p.AngleFromCenter(0); });
    QTest::newRow("AngleFromCenter above the count")
        << square() << Query([](const Polygon& p) { p.AngleFromCenter(5); });
    QTest::newRow("AngleFromCenter on no points")
        << QPolygon() << Query([](const Polygon& p) { p.AngleFromCenter(1); });
    QTest::newRow("DistanceToPoint 0")
        << square() << Query([](const Polygon& p) { p.DistanceToPoint(0, 1, 1); });
    QTest::newRow("DistanceToPoint -7")
        << square() << Query([](const Polygon& p) { p.DistanceToPoint(-7, 1, 1); });
}

void PolygonTest::pointNumbersOutsideTheListRaise() {
    using Query = std::function<void(const Polygon&)>;
    QFETCH(QPolygon, points);
    QFETCH(Query, query);
    Polygon polygon;
    fill(polygon, points);
    const std::vector<std::int32_t> before = polygon.Points;
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, query(polygon));
    // A raising query must leave Points exactly as it found it.
    QCOMPARE(polygon.Points, before);
}

VEMO_QT_TEST_MAIN(PolygonTest)
#include "tst_polygon.moc"
