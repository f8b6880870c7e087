// Editing, renumbering, copying and transforming a polygon.
#include "PolygonTestHelpers.h"
#include "TestMain.h"
#include "controls/Polygon.h"

#include <QTest>

#include <functional>
#include <limits>

using namespace polygontest;
using Edit = std::function<void(OpenPolygon&)>;

namespace {
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Short name for numbered(count), used as the base polygon in the rows and, through pick, to name
// expected orders by point numbers.
QPolygon p(int count) {
    return numbered(count);
}

void addEditColumns() {
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QPolygon>("expected");
}

// Shared body of the four edit slots: QFETCH reads the current slot's data, the edit runs on an
// OpenPolygon, and the raw size must be 2n + 1, so 4 points need 9 elements and the placeholder
// survives.
void runEdit() {
    QFETCH(QPolygon, points);
    QFETCH(Edit, edit);
    QFETCH(QPolygon, expected);
    OpenPolygon polygon;
    fill(polygon, points);
    edit(polygon);
    QCOMPARE(pointsOf(polygon), expected);
    QCOMPARE(polygon.Points.size(), std::size_t(2 * expected.size() + 1));
}

// A polygon whose centre is pinned, to show that the transforms ask for it through the class.
class PinnedCentre : public Polygon {
  public:
    // Both centres answer 0 whatever the points, so a transform that asks through these virtual
    // calls works about the origin.
    int XCenter() const override { return 0; }
    int YCenter() const override { return 0; }
};
} // namespace

class PolygonEditTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void stepPointsAway_data();
    void stepPointsAway();
    void singlePoints_data();
    void singlePoints() { runEdit(); }
    void renumbering_data();
    void renumbering() { runEdit(); }
    void transforms_data();
    void transforms() { runEdit(); }
    void runs_data();
    void runs() { runEdit(); }
    void longFlipRangesFollowEveryExchange();
    void transformsAskTheClassForTheCentre();
    void copySharesNothing();
    void shiftLine_data();
    void shiftLine();
    void badNumbersRaiseAndChangeNothing_data();
    void badNumbersRaiseAndChangeNothing();
    void tooManyPointsAreRefused();
};

void PolygonEditTest::stepPointsAway_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("expected");
    // Each triple is start, steps, expected: 3 + 4 = 7 wraps to 2, 3 - 3 = 0 and 3 - 8 = -5 land
    // on 5, not 0; a start outside 1..5, as 6, 0 or -1, answers 1 whatever the steps.
    const QList<std::array<int, 3>> onFive = {{3, 4, 2}, {3, -3, 5}, {2, -3, 4}, {3, -8, 5},
                                              {5, 0, 5}, {6, 1, 1},  {0, 2, 1},  {-1, 1, 1}};
    for (const auto& [k, steps, expected] : onFive)
        QTest::addRow("%d by %d on 5", k, steps) << 5 << k << steps << expected;
    // With no points or one point every step lands on 1.
    QTest::newRow("empty") << 0 << 1 << 3 << 1;
    QTest::newRow("one point") << 1 << 1 << 7 << 1;
    QTest::newRow("largest steps") << 5 << 5 << kMax << 2; // 5 + 2147483647 = 5 * 429496730 + 2
    QTest::newRow("smallest steps") << 5 << 1 << kMin
                                    << 3; // 1 - 2147483648 is 2 short of a whole number of turns
}

void PolygonEditTest::stepPointsAway() {
    QFETCH(int, count);
    QFETCH(int, point);
    QFETCH(int, steps);
    QFETCH(int, expected);
    Polygon polygon;
    fill(polygon, p(count));
    QCOMPARE(polygon.StepPointsAway(point, steps), expected);
}

void PolygonEditTest::singlePoints_data() {
    addEditColumns();
    const QPolygon p4 = p(4);
    const QPoint q(7, 7);
    // Later points move down a number: removing 2 of four leaves 1, 3, 4; a number above the count
    // removes the last point and 0 the first.
    QTest::newRow("RemovePoint 2") << p4 << Edit([](auto& x) { x.RemovePoint(2); }) << pick(p4, {1, 3, 4});
    QTest::newRow("RemovePoint above the count")
        << p4 << Edit([](auto& x) { x.RemovePoint(9); }) << pick(p4, {1, 2, 3});
    QTest::newRow("RemovePoint 0") << p4 << Edit([](auto& x) { x.RemovePoint(0); }) << pick(p4, {2, 3, 4});
    QTest::newRow("RemovePoint the only point")
        << p(1) << Edit([](auto& x) { x.RemovePoint(1); }) << QPolygon();
    // The new point takes the given number and the old one follows it; count + 1 and anything
    // higher append, and 0 changes nothing.
    QTest::newRow("InsertPoint 2") << p4 << Edit([](auto& x) { x.InsertPoint(2, 7, 7); })
                                   << QPolygon(QPolygon() << p4[0] << q << p4[1] << p4[2] << p4[3]);
    QTest::newRow("InsertPoint 4") << p4 << Edit([](auto& x) { x.InsertPoint(4, 7, 7); })
                                   << QPolygon(QPolygon() << p4[0] << p4[1] << p4[2] << q << p4[3]);
    QTest::newRow("InsertPoint 5 appends")
        << p4 << Edit([](auto& x) { x.InsertPoint(5, 7, 7); }) << QPolygon(QPolygon(p4) << q);
    QTest::newRow("InsertPoint 9 appends")
        << p4 << Edit([](auto& x) { x.InsertPoint(9, 7, 7); }) << QPolygon(QPolygon(p4) << q);
    QTest::newRow("InsertPoint 0") << p4 << Edit([](auto& x) { x.InsertPoint(0, 7, 7); }) << p4;
    // On no points any number inserts the first point.
    QTest::newRow("InsertPoint into no points")
        << QPolygon() << Edit([](auto& x) { x.InsertPoint(3, 7, 7); }) << QPolygon({q});
    // Swapping 1 and 3 of three reverses them; a number outside 1..count, 0 included, leaves every
    // point in place.
    QTest::newRow("SwapPoints 1, 3") << p(3) << Edit([](auto& x) { x.SwapPoints(1, 3); })
                                     << pick(p(3), {3, 2, 1});
    QTest::newRow("SwapPoints outside") << p4 << Edit([](auto& x) { x.SwapPoints(1, 5); }) << p4;
    QTest::newRow("SwapPoints 0") << p4 << Edit([](auto& x) { x.SwapPoints(0, 2); }) << p4;
    QTest::newRow("SwapPoints on one point") << p(1) << Edit([](auto& x) { x.SwapPoints(1, 1); }) << p(1);
    QTest::newRow("SwapPoints with itself") << p4 << Edit([](auto& x) { x.SwapPoints(2, 2); }) << p4;
}

void PolygonEditTest::renumbering_data() {
    addEditColumns();
    const QPolygon p5 = p(5), p6 = p(6);
    // Moving the last point to the front is one step; the three calls below must all give this
    // order.
    const QPolygon rotatedByOne = pick(p5, {5, 1, 2, 3, 4});
    QTest::newRow("IterateBackward") << p5 << Edit([](auto& x) { x.IterateBackward(); }) << rotatedByOne;
    QTest::newRow("IterateForward, same way")
        << p5 << Edit([](auto& x) { x.IterateForward(); }) << rotatedByOne;
    QTest::newRow("IteratePoints 1") << p5 << Edit([](auto& x) { x.IteratePoints(1); }) << rotatedByOne;
    // Negative counts move the other way: -2 sends points 1 and 2 to the end.
    QTest::newRow("IteratePoints -2")
        << p5 << Edit([](auto& x) { x.IteratePoints(-2); }) << pick(p5, {3, 4, 5, 1, 2});
    // Counts are taken modulo the count: 7 acts as 2, and -5 as 0.
    QTest::newRow("IteratePoints 7") << p5 << Edit([](auto& x) { x.IteratePoints(7); })
                                     << pick(p5, {4, 5, 1, 2, 3});
    QTest::newRow("IteratePoints 2") << p5 << Edit([](auto& x) { x.IteratePoints(2); })
                                     << pick(p5, {4, 5, 1, 2, 3});
    QTest::newRow("IteratePoints 0") << p5 << Edit([](auto& x) { x.IteratePoints(0); }) << p5;
    QTest::newRow("IteratePoints -5") << p5 << Edit([](auto& x) { x.IteratePoints(-5); }) << p5;
    // -2147483648 = -5 * 429496730 + 2, so the smallest int acts as 2.
    QTest::newRow("IteratePoints smallest int")
        << p5 << Edit([](auto& x) { x.IteratePoints(kMin); }) << pick(p5, {4, 5, 1, 2, 3});
    QTest::newRow("IteratePoints on one point") << p(1) << Edit([](auto& x) { x.IteratePoints(1); }) << p(1);
    QTest::newRow("IteratePoints on no points")
        << QPolygon() << Edit([](auto& x) { x.IteratePoints(1); }) << QPolygon();
    QTest::newRow("IterateBackward on one point")
        << p(1) << Edit([](auto& x) { x.IterateBackward(); }) << p(1);
    // FlipRange(start, count) reverses start through the point count steps on: 2 and 5 swap, then
    // 3 and 4, giving 1, 5, 4, 3, 2, 6.
    QTest::newRow("FlipRange 2, 3") << p6 << Edit([](auto& x) { x.FlipRange(2, 3); })
                                    << pick(p6, {1, 5, 4, 3, 2, 6});
    // 5 + 2 = 7 wraps to point 1, so 5 and 1 swap, and the second pass lands both ends on 6, which
    // stays.
    QTest::newRow("FlipRange 5, 2 wraps")
        << p6 << Edit([](auto& x) { x.FlipRange(5, 2); }) << pick(p6, {5, 2, 3, 4, 1, 6});
    QTest::newRow("FlipRange 1, 6") << p6 << Edit([](auto& x) { x.FlipRange(1, 6); })
                                    << pick(p6, {1, 6, 5, 4, 3, 2});
    // 3 + 6 = 9 wraps to 3, so 3 swaps with itself, then 4 with 2 and 5 with 1, reversing 1..5
    // around the fixed 6.
    QTest::newRow("FlipRange 3, 6") << p6 << Edit([](auto& x) { x.FlipRange(3, 6); })
                                    << pick(p6, {5, 4, 3, 2, 1, 6});
    // A count of 1 leaves the points as they are; the model in longFlipRangesFollowEveryExchange
    // covers counts from 2 only.
    QTest::newRow("FlipRange 2, 1") << p6 << Edit([](auto& x) { x.FlipRange(2, 1); }) << p6;
    // Count 5 on four points ends at point 2 and makes 5 / 2 + 1 = 3 exchanges: 1 with 2, 2 with
    // 1, then 3 with 4.
    QTest::newRow("FlipRange count above n")
        << p(4) << Edit([](auto& x) { x.FlipRange(1, 5); }) << pick(p(4), {1, 2, 4, 3});
    // kMax - 2 leaves remainder 1 modulo 4, as 5 does, and makes 1073741823 exchanges, 3 more than
    // a whole number of four-exchange turns, so it lands where count 5 does.
    QTest::newRow("FlipRange 1, near the largest count")
        << p(4) << Edit([](auto& x) { x.FlipRange(1, kMax - 2); }) << pick(p(4), {1, 2, 4, 3});
    // kMax makes 1073741824 exchanges, whole turns only, and leaves the points unchanged.
    QTest::newRow("FlipRange 1, largest count")
        << p(4) << Edit([](auto& x) { x.FlipRange(1, kMax); }) << p(4);
    QTest::newRow("FlipRange on one point") << p(1) << Edit([](auto& x) { x.FlipRange(1, 9); }) << p(1);
    // Count 1 on no points is accepted, while count 2 raises in the raising rows.
    QTest::newRow("FlipRange on no points, count 1")
        << QPolygon() << Edit([](auto& x) { x.FlipRange(1, 1); }) << QPolygon();
}

void PolygonEditTest::transforms_data() {
    addEditColumns();
    const QPolygon sq = square();
    // Scale takes percentages about the centre (5,5): 40% brings offset -5 to -2, so 0 becomes 3
    // and 10 becomes 7; -100% mirrors.
    QTest::newRow("Scale 40") << sq << Edit([](auto& x) { x.Scale(40, 40); })
                              << QPolygon({{3, 3}, {7, 3}, {7, 7}, {3, 7}});
    QTest::newRow("Scale 200") << sq << Edit([](auto& x) { x.Scale(200, 200); })
                               << QPolygon({{-5, -5}, {15, -5}, {15, 15}, {-5, 15}});
    QTest::newRow("Scale -100, 100") << sq << Edit([](auto& x) { x.Scale(-100, 100); })
                                     << QPolygon({{10, 0}, {0, 0}, {0, 10}, {10, 10}});
    // The centre of 0..3 is 1.5, rounded to 2; offset 1 at 150% gives 1.5, rounded away from zero
    // to 2, so 3 moves to 4, and offset -2 gives -3, so 0 moves to -1.
    QTest::newRow("Scale 150 rounds halves away from 0")
        << QPolygon({{0, 0}, {3, 0}}) << Edit([](auto& x) { x.Scale(150, 100); })
        << QPolygon({{-1, 0}, {4, 0}});
    // Results beyond int saturate: the left point ends at kMin + 5 and the right at kMax.
    QTest::newRow("Scale far beyond the range")
        << QPolygon({{0, 0}, {10, 0}}) << Edit([](auto& x) { x.Scale(1e12, 100); })
        << QPolygon({{kMin + 5, 0}, {kMax, 0}});
    // Skew(10, 0) moves points above the centre right and those below left, one pixel each here;
    // Skew(0, 10) moves points left of the centre down and those right of it up.
    QTest::newRow("Skew 10, 0") << sq << Edit([](auto& x) { x.Skew(10, 0); })
                                << QPolygon({{1, 0}, {11, 0}, {9, 10}, {-1, 10}});
    QTest::newRow("Skew 0, 10") << sq << Edit([](auto& x) { x.Skew(0, 10); })
                                << QPolygon({{0, 1}, {10, -1}, {10, 9}, {0, 11}});
    QTest::newRow("Skew 10, 10") << sq << Edit([](auto& x) { x.Skew(10, 10); })
                                 << QPolygon({{1, 1}, {11, -1}, {9, 9}, {-1, 11}});
    const QPolygon flat({{0, 0}, {10, 0}, {20, 0}});
    // A polygon with no height comes through Skew(10, 10) unchanged.
    QTest::newRow("Skew of a flat polygon") << flat << Edit([](auto& x) { x.Skew(10, 10); }) << flat;
    QTest::newRow("FlipHorizontal box")
        << QPolygon({{0, 0}, {6, 0}, {6, 3}, {0, 3}}) << Edit([](auto& x) { x.FlipHorizontal(); })
        << QPolygon({{6, 0}, {0, 0}, {0, 3}, {6, 3}});
    QTest::newRow("FlipHorizontal triangle")
        << triangle() << Edit([](auto& x) { x.FlipHorizontal(); }) << QPolygon({{8, 0}, {0, 5}, {8, 10}});
    QTest::newRow("FlipVertical triangle")
        << triangle() << Edit([](auto& x) { x.FlipVertical(); }) << QPolygon({{0, 10}, {8, 5}, {0, 0}});
    // The centre of 0..5 is 2.5, rounded to 3, and the flip maps x to 6 - x, so the shape moves
    // one pixel right.
    QTest::newRow("FlipHorizontal odd width moves a pixel")
        << QPolygon({{0, 0}, {5, 0}, {5, 5}}) << Edit([](auto& x) { x.FlipHorizontal(); })
        << QPolygon({{6, 0}, {1, 0}, {1, 5}});
    // The centre of kMin..kMax rounds to -1, so x maps to -2 - x: kMin goes to kMax - 1, and kMax
    // to -2147483649, which saturates to kMin.
    QTest::newRow("FlipHorizontal at the range's ends")
        << QPolygon({{kMin, 0}, {kMax, 0}}) << Edit([](auto& x) { x.FlipHorizontal(); })
        << QPolygon({{kMax - 1, 0}, {kMin, 0}});
    // A single point is its own centre, so only MoveBy changes it.
    const QPolygon one({{3, 4}});
    QTest::newRow("one point: FlipHorizontal") << one << Edit([](auto& x) { x.FlipHorizontal(); }) << one;
    QTest::newRow("one point: FlipVertical") << one << Edit([](auto& x) { x.FlipVertical(); }) << one;
    QTest::newRow("one point: Scale") << one << Edit([](auto& x) { x.Scale(300, 300); }) << one;
    QTest::newRow("one point: Skew") << one << Edit([](auto& x) { x.Skew(50, 50); }) << one;
    QTest::newRow("one point: MoveBy") << one << Edit([](auto& x) { x.MoveBy(3, -2); }) << QPolygon({{6, 2}});
    QTest::newRow("MoveBy L-shape") << lShape() << Edit([](auto& x) { x.MoveBy(-10, 5); })
                                    << lShape().translated(-10, 5);
    // MoveBy saturates at the range's ends instead of wrapping.
    QTest::newRow("MoveBy stops at the range's end")
        << QPolygon({{kMax - 1, kMin + 1}}) << Edit([](auto& x) { x.MoveBy(5, -5); })
        << QPolygon({{kMax, kMin}});
    // With y downward, positive degrees turn from +x towards +y: (15,5) about (5,5) by 90 goes to
    // (5,15).
    const QList<QPair<double, QPoint>> turns = {
        {90, {5, 15}}, {-90, {5, -5}}, {180, {-5, 5}}, {360, {15, 5}}};
    for (const auto& [degrees, to] : turns)
        QTest::addRow("RotateAround 5,5 by %g", degrees)
            << QPolygon({{15, 5}, {5, 5}}) << Edit([degrees](auto& x) { x.RotateAround(5, 5, degrees); })
            << QPolygon({to, {5, 5}});
    QTest::newRow("RotateAround a corner of the square")
        << sq << Edit([](auto& x) { x.RotateAround(0, 0, 90); })
        << QPolygon({{0, 0}, {0, 10}, {-10, 10}, {-10, 0}});
    QTest::newRow("RotateAround on an edge of the square")
        << sq << Edit([](auto& x) { x.RotateAround(5, 0, 180); })
        << QPolygon({{10, 0}, {0, 0}, {0, -10}, {10, -10}});
    // About (5,5), 90 degrees carries (0,0) to (10,0) without renumbering the points.
    QTest::newRow("RotateAroundCenter square") << sq << Edit([](auto& x) { x.RotateAroundCenter(90); })
                                               << QPolygon({{10, 0}, {10, 10}, {0, 10}, {0, 0}});
    QTest::newRow("RotateAroundCenter one point")
        << one << Edit([](auto& x) { x.RotateAroundCenter(45); }) << one;
    QTest::newRow("RotateAround on no points")
        << QPolygon() << Edit([](auto& x) { x.RotateAround(1, 1, 30); }) << QPolygon();
}

void PolygonEditTest::runs_data() {
    addEditColumns();
    const QPolygon p3 = p(3), p10 = p(10), p20 = p(20);
    const QPoint q(7, 7);
    // Builds an expected polygon: the first after points of base, count copies of q, then the
    // rest.
    auto withRun = [&](const QPolygon& base, int after, int count) {
        QPolygon result = base.mid(0, after);
        for (int k = 0; k < count; ++k)
            result << q;
        return QPolygon(result + base.mid(after));
    };
    // RemoveRange(start, count) removes the count points after start and keeps start: 4 to 8 here.
    QTest::newRow("RemoveRange 3, 5")
        << p10 << Edit([](auto& x) { x.RemoveRange(3, 5); }) << pick(p10, {1, 2, 3, 9, 10});
    // Removal wraps: after 8 come 9, 10, 1, 2, 3.
    QTest::newRow("RemoveRange 8, 5 wraps")
        << p10 << Edit([](auto& x) { x.RemoveRange(8, 5); }) << pick(p10, {4, 5, 6, 7, 8});
    QTest::newRow("RemoveRange 2, 2")
        << p10 << Edit([](auto& x) { x.RemoveRange(2, 2); }) << pick(p10, {1, 2, 5, 6, 7, 8, 9, 10});
    // Start 0 acts as 1, so 2 and 3 go.
    QTest::newRow("RemoveRange 0, 2")
        << p10 << Edit([](auto& x) { x.RemoveRange(0, 2); }) << pick(p10, {1, 4, 5, 6, 7, 8, 9, 10});
    QTest::newRow("RemoveRange 9, 4 wraps point by point")
        << p10 << Edit([](auto& x) { x.RemoveRange(9, 4); }) << pick(p10, {4, 5, 6, 7, 8, 9});
    QTest::newRow("RemoveRange 5, 3 wraps on 6")
        << p(6) << Edit([](auto& x) { x.RemoveRange(5, 3); }) << pick(p(6), {3, 4, 5});
    // A count reaching past every point empties the polygon, start included.
    QTest::newRow("RemoveRange 4, 20") << p10 << Edit([](auto& x) { x.RemoveRange(4, 20); }) << QPolygon();
    QTest::newRow("RemoveRange all of 3") << p3 << Edit([](auto& x) { x.RemoveRange(2, 3); }) << QPolygon();
    // Counts of 0 or less remove nothing.
    QTest::newRow("RemoveRange 4, 0") << p10 << Edit([](auto& x) { x.RemoveRange(4, 0); }) << p10;
    QTest::newRow("RemoveRange 4, -3") << p10 << Edit([](auto& x) { x.RemoveRange(4, -3); }) << p10;
    QTest::newRow("RemoveRange on no points")
        << QPolygon() << Edit([](auto& x) { x.RemoveRange(1, 3); }) << QPolygon();
    QTest::newRow("RemoveRange 10, 5 on 20")
        << p20 << Edit([](auto& x) { x.RemoveRange(10, 5); }) << QPolygon(p20.mid(0, 10) + p20.mid(15));
    // InsertRange(after, count, x, y) puts count copies of (x, y) after point after; 0 acts as 1,
    // and the count or any higher number appends.
    QTest::newRow("InsertRange 1, 2")
        << p3 << Edit([](auto& x) { x.InsertRange(1, 2, 7, 7); }) << withRun(p3, 1, 2);
    QTest::newRow("InsertRange 3, 1 appends")
        << p3 << Edit([](auto& x) { x.InsertRange(3, 1, 0, 0); }) << QPolygon(QPolygon(p3) << QPoint(0, 0));
    QTest::newRow("InsertRange 0, 1")
        << p3 << Edit([](auto& x) { x.InsertRange(0, 1, 7, 7); }) << withRun(p3, 1, 1);
    QTest::newRow("InsertRange 2, 0") << p3 << Edit([](auto& x) { x.InsertRange(2, 0, 7, 7); }) << p3;
    QTest::newRow("InsertRange 2, -4") << p3 << Edit([](auto& x) { x.InsertRange(2, -4, 7, 7); }) << p3;
    QTest::newRow("InsertRange 3, 5 on 10")
        << p10 << Edit([](auto& x) { x.InsertRange(3, 5, 7, 7); }) << withRun(p10, 3, 5);
    QTest::newRow("InsertRange 10, 6 appends")
        << p10 << Edit([](auto& x) { x.InsertRange(10, 6, 7, 7); }) << withRun(p10, 10, 6);
    QTest::newRow("InsertRange above the count")
        << p3 << Edit([](auto& x) { x.InsertRange(9, 2, 7, 7); }) << withRun(p3, 3, 2);
    // Into no points the whole run goes in whatever number is given.
    QTest::newRow("InsertRange into no points")
        << QPolygon() << Edit([](auto& x) { x.InsertRange(1, 3, 7, 7); }) << withRun(QPolygon(), 0, 3);
    QTest::newRow("InsertRange 6 into no points")
        << QPolygon() << Edit([](auto& x) { x.InsertRange(4, 6, 7, 7); }) << withRun(QPolygon(), 0, 6);

    const QPolygon base({{0, 0}, {10, 0}, {10, 10}});
    const QPolygon two({{20, 20}, {30, 30}});
    // The inserted polygon is built inside the edit and destroyed when it returns, so the rows see
    // only what InsertPolygon took from it during the call.
    auto insert = [](const QPolygon& other, int position, bool reversed) {
        return Edit([=](OpenPolygon& x) {
            Polygon o;
            fill(o, other);
            x.InsertPolygon(&o, position, reversed);
        });
    };
    // The other polygon's points go in after point 2, reversed when asked; position 0 acts as 1
    // and the count appends.
    QTest::newRow("InsertPolygon at 2")
        << base << insert(two, 2, false) << QPolygon({{0, 0}, {10, 0}, {20, 20}, {30, 30}, {10, 10}});
    QTest::newRow("InsertPolygon at 2 reversed")
        << base << insert(two, 2, true) << QPolygon({{0, 0}, {10, 0}, {30, 30}, {20, 20}, {10, 10}});
    QTest::newRow("InsertPolygon at 0")
        << base << insert(two, 0, false) << QPolygon({{0, 0}, {20, 20}, {30, 30}, {10, 0}, {10, 10}});
    QTest::newRow("InsertPolygon at 3 appends") << base << insert(two, 3, false) << QPolygon(base + two);
    const QPolygon abc({{1, 1}, {2, 2}, {3, 3}});
    // Into no points the order is pinned as 3, 1, 2, and reversed as 1, 3, 2.
    QTest::newRow("InsertPolygon into no points")
        << QPolygon() << insert(abc, 1, false) << pick(abc, {3, 1, 2});
    QTest::newRow("InsertPolygon into no points reversed")
        << QPolygon() << insert(abc, 1, true) << pick(abc, {1, 3, 2});
    QTest::newRow("InsertPolygon of one point into no points")
        << QPolygon() << insert(QPolygon({{4, 4}}), 1, false) << QPolygon({{4, 4}});
    QTest::newRow("InsertPolygon of no points") << base << insert(QPolygon(), 2, false) << base;
    // A null polygon or one with no points adds nothing.
    QTest::newRow("InsertPolygon of nothing")
        << base << Edit([](auto& x) { x.InsertPolygon(nullptr, 2, false); }) << base;
    // Inserting itself after point 1 adds its three points as they were before the call.
    QTest::newRow("InsertPolygon of itself")
        << base << Edit([](auto& x) { x.InsertPolygon(&x, 1, false); })
        << QPolygon({{0, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 0}, {10, 10}});
}

// Long series of exchanges are taken in whole turns; they must land where single exchanges do.
void PolygonEditTest::longFlipRangesFollowEveryExchange() {
    for (int n = 1; n <= 7; ++n) {
        for (int start = 1; start <= n; ++start) {
            for (int count = 2; count <= 40; ++count) {
                Polygon polygon;
                fill(polygon, p(n));
                QPolygon expected = p(n);
                // i walks forward from start and j backward from the end StepPointsAway gives, n
                // wrapping to 1 and 1 to n: for n 6, start 2, count 3 the passes swap 2 with 5,
                // then 3 with 4.
                int i = start, j = polygon.StepPointsAway(start, count);
                // count / 2 + 1 exchanges, the number the FlipRange rows trace by hand.
                for (int pass = 0; pass < count / 2 + 1; ++pass) {
                    std::swap(expected[i - 1], expected[j - 1]);
                    i = i % n + 1;
                    j = j == 1 ? n : j - 1;
                }
                polygon.FlipRange(start, count);
                QVERIFY2(pointsOf(polygon) == expected,
                         qPrintable(QString("n %1 start %2 count %3").arg(n).arg(start).arg(count)));
            }
        }
    }
}

void PolygonEditTest::transformsAskTheClassForTheCentre() {
    PinnedCentre polygon;
    fill(polygon, square());
    // The flip maps x to 2 * 0 - x, so the square goes to -10..0 instead of staying on 0..10
    // around its own centre (5,5).
    polygon.FlipHorizontal();
    QCOMPARE(pointsOf(polygon), QPolygon({{0, 0}, {-10, 0}, {-10, 10}, {0, 10}}));
    // Turning 180 degrees about (0,0) maps (x, y) to (-x, -y).
    polygon.RotateAroundCenter(180);
    QCOMPARE(pointsOf(polygon), QPolygon({{0, 0}, {10, 0}, {10, -10}, {0, -10}}));
}

void PolygonEditTest::copySharesNothing() {
    Polygon original;
    fill(original, triangle());
    // Odd values in the placeholder and in Line show that the copy starts with its placeholder at
    // 0 and Line all zero rather than carrying these over.
    original.Points[0] = 9;
    original.Line[1][1] = 4.5;
    const auto copy = original.Copy();
    QCOMPARE(copy->Points[0], 0);
    QCOMPARE(pointsOf(*copy), triangle());
    QCOMPARE(copy->Line[1][1], 0.0);
    // Moving the copy leaves the original's points alone, so no storage is shared.
    copy->MoveBy(5, 5);
    QCOMPARE(pointsOf(original), triangle());
    // Copying an empty polygon still gives the single placeholder element.
    QCOMPARE(Polygon().Copy()->Points, std::vector<std::int32_t>{0});
}

void PolygonEditTest::shiftLine_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QLineF>("segment");
    QTest::addColumn<int>("distance");
    QTest::addColumn<QLineF>("expected");
    // The segment moves by distance times (dy, -dx) / length: downward (0,10) by (+2, 0),
    // rightward shifts up, and (3,4) of length 5 by 5 gives (4, -3).
    QTest::newRow("down moves right") << 1 << QLineF(0, 0, 0, 10) << 2 << QLineF(2, 0, 2, 10);
    QTest::newRow("up moves left") << 1 << QLineF(0, 10, 0, 0) << 2 << QLineF(-2, 10, -2, 0);
    QTest::newRow("right moves up") << 2 << QLineF(0, 0, 10, 0) << 2 << QLineF(0, -2, 10, -2);
    QTest::newRow("negative distance") << 2 << QLineF(0, 0, 10, 0) << -3 << QLineF(0, 3, 10, 3);
    QTest::newRow("row 0 too") << 0 << QLineF(0, 0, 3, 4) << 5 << QLineF(4, -3, 7, 1);
    // A zero-length segment has no direction and stays.
    QTest::newRow("zero length stays") << 1 << QLineF(3, 3, 3, 3) << 5 << QLineF(3, 3, 3, 3);
}

void PolygonEditTest::shiftLine() {
    QFETCH(int, row);
    QFETCH(QLineF, segment);
    QFETCH(int, distance);
    QFETCH(QLineF, expected);
    Polygon polygon;
    auto& line = polygon.Line[static_cast<std::size_t>(row)];
    // Element 0 of a Line row is unused; x1, y1, x2, y2 sit in elements 1 to 4.
    line = {0.0, segment.x1(), segment.y1(), segment.x2(), segment.y2()};
    polygon.ShiftLine(row, distance);
    const QList<double> wanted = {expected.x1(), expected.y1(), expected.x2(), expected.y2()};
    // Compared within a tolerance because the shifted ends are doubles.
    for (int c = 1; c <= 4; ++c)
        QVERIFY2(qAbs(line[static_cast<std::size_t>(c)] - wanted[c - 1]) < 1e-9,
                 qPrintable(QString::number(c)));
    // ShiftLine touches only Line; the polygon still has no points.
    QCOMPARE(pointsOf(polygon), QPolygon());
}

void PolygonEditTest::badNumbersRaiseAndChangeNothing_data() {
    addEditColumns(); // expected is unused: the polygon must stay as it was
    const QPolygon sq = square();
    QTest::newRow("RemovePoint -1") << sq << Edit([](auto& x) { x.RemovePoint(-1); }) << sq;
    // On no points even 0 raises for RemovePoint, though 0 removes the first of four points above.
    QTest::newRow("RemovePoint 1 on no points")
        << QPolygon() << Edit([](auto& x) { x.RemovePoint(1); }) << sq;
    QTest::newRow("RemovePoint 0 on no points")
        << QPolygon() << Edit([](auto& x) { x.RemovePoint(0); }) << sq;
    QTest::newRow("InsertPoint -1") << sq << Edit([](auto& x) { x.InsertPoint(-1, 7, 7); }) << sq;
    QTest::newRow("InsertPoint smallest int") << sq << Edit([](auto& x) { x.InsertPoint(kMin, 7, 7); }) << sq;
    // Stepping the numbering raises with no points, although IteratePoints(1) on no points passes
    // quietly.
    QTest::newRow("IterateBackward on no points")
        << QPolygon() << Edit([](auto& x) { x.IterateBackward(); }) << sq;
    QTest::newRow("IterateForward on no points")
        << QPolygon() << Edit([](auto& x) { x.IterateForward(); }) << sq;
    // FlipRange raises for a start outside 1..count, and for count 2 on no points.
    QTest::newRow("FlipRange from 0") << sq << Edit([](auto& x) { x.FlipRange(0, 2); }) << sq;
    QTest::newRow("FlipRange from 5") << sq << Edit([](auto& x) { x.FlipRange(5, 3); }) << sq;
    QTest::newRow("FlipRange on no points") << QPolygon() << Edit([](auto& x) { x.FlipRange(1, 2); }) << sq;
    // Line has rows 0 to 2 only.
    QTest::newRow("ShiftLine row 3") << sq << Edit([](auto& x) { x.ShiftLine(3, 1); }) << sq;
    QTest::newRow("ShiftLine row -1") << sq << Edit([](auto& x) { x.ShiftLine(-1, 1); }) << sq;
}

void PolygonEditTest::badNumbersRaiseAndChangeNothing() {
    QFETCH(QPolygon, points);
    QFETCH(Edit, edit);
    OpenPolygon polygon;
    fill(polygon, points);
    // A non-zero Line row makes any partial change to Line show in the comparison.
    polygon.Line[1] = {0.0, 1.0, 2.0, 3.0, 4.0};
    const OpenPolygon before = polygon;
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, edit(polygon));
    QCOMPARE(polygon.Points, before.Points);
    QVERIFY(polygon.Line == before.Line);
}

void PolygonEditTest::tooManyPointsAreRefused() {
    Polygon polygon;
    fill(polygon, triangle());
    // kMax more points cannot be stored, so InsertRange must raise std::length_error and leave the
    // triangle as it was.
    QVERIFY_THROWS_EXCEPTION(std::length_error, polygon.InsertRange(1, kMax, 0, 0));
    QCOMPARE(pointsOf(polygon), triangle());
}

VEMO_QT_TEST_MAIN(PolygonEditTest)
#include "tst_polygonedit.moc"
