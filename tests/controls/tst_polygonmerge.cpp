// Segment crossings, outline carving, artefact clearing and merging neighbouring polygons.
#include "PolygonTestHelpers.h"
#include "TestMain.h"
#include "controls/Polygon.h"

#include <QLineF>
#include <QTest>

#include <cmath>
#include <limits>

using namespace polygontest;

namespace {
// Used as coordinates at both ends of the int range in the segment and merge rows.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Writes a segment into one row of Line: column 0 is set to 0.0 and columns 1 to 4 take x1, y1,
// x2, y2, the layout the crossing checks read back.
void setSegment(Polygon& polygon, std::size_t row, const QLineF& segment) {
    polygon.Line[row] = {0.0, segment.x1(), segment.y1(), segment.x2(), segment.y2()};
}

// Square from x = 10 to 20 whose left edge is walked from (10, 10) down to (10, 0).
QPolygon rightNeighbour() {
    return QPolygon({{10, 0}, {20, 0}, {20, 10}, {10, 10}});
}
// Square from 10 to 20 that the L-shape rows expect to meet lShape() along a two-segment corner
// path through (10, 10).
QPolygon lNotch() {
    return QPolygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
}
} // namespace

// Each _data slot builds rows with QTest::newRow, and Qt runs the matching slot once per row,
// reading the columns with QFETCH.
class PolygonMergeTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void segments_data();
    void segments();
    void carve_data();
    void carve();
    void carveKeepsTheLastPassInLine();
    void clearArtefacts_data();
    void clearArtefacts();
    void jointEdge_data();
    void jointEdge();
    void mergeWith_data();
    void mergeWith();
    void mergeWithItselfChangesNothing();
};

void PolygonMergeTest::segments_data() {
    QTest::addColumn<QLineF>("first");
    QTest::addColumn<QLineF>("second");
    QTest::addColumn<bool>("intersect");
    QTest::addColumn<QPointF>("crossing"); // (NaN, NaN): the crossing row must stay as it was
    // Marks rows where GetIntersection must leave row 0 alone; segments() then expects the primed
    // (77, 88) to survive.
    const QPointF kept(qQNaN(), qQNaN());
    QTest::newRow("cross") << QLineF(0, 0, 10, 10) << QLineF(0, 10, 10, 0) << true << QPointF(5, 5);
    // Touching at an end is not reported as intersecting, yet GetIntersection still writes the
    // shared point.
    QTest::newRow("meet at an end") << QLineF(0, 0, 10, 10) << QLineF(10, 10, 20, 0) << false
                                    << QPointF(10, 10);
    // Overlapping or identical lines have no single crossing, so row 0 must stay unwritten.
    QTest::newRow("collinear overlapping") << QLineF(0, 0, 10, 10) << QLineF(5, 5, 20, 20) << false << kept;
    QTest::newRow("coincident") << QLineF(0, 0, 10, 10) << QLineF(0, 0, 10, 10) << false << kept;
    QTest::newRow("parallel") << QLineF(0, 0, 10, 0) << QLineF(0, 5, 10, 5) << false << kept;
    QTest::newRow("end of the first on the second")
        << QLineF(0, 0, 10, 10) << QLineF(0, 20, 20, 0) << false << QPointF(10, 10);
    // The crossing comes from the infinite lines: y = x and y = 10 - x meet at (5, 5) although the
    // first segment stops at (1, 1), while LinesIntersect still answers false.
    QTest::newRow("lines cross beyond the segments")
        << QLineF(0, 0, 1, 1) << QLineF(0, 10, 10, 0) << false << QPointF(5, 5);
    QTest::newRow("zero-length segment") << QLineF(3, 3, 3, 3) << QLineF(0, 0, 10, 10) << false << kept;
    // The two diagonals of the box from -2147483648 to 2147483647 meet at its centre, (-2147483648
    // + 2147483647) / 2 = -0.5 on each axis, and the result must land within 1e-6 of that.
    QTest::newRow("extreme coordinates")
        << QLineF(kMin, kMin, kMax, kMax) << QLineF(kMin, kMax, kMax, kMin) << true << QPointF(-0.5, -0.5);
}

void PolygonMergeTest::segments() {
    QFETCH(QLineF, first);
    QFETCH(QLineF, second);
    QFETCH(bool, intersect);
    QFETCH(QPointF, crossing);
    Polygon polygon;
    setSegment(polygon, 1, first);
    setSegment(polygon, 2, second);
    // Row 0 is primed with (77, 88) so a crossing left unwritten can be told apart from one that
    // was written.
    polygon.Line[0] = {0.0, 77.0, 88.0, 0.0, 0.0};
    // LinesIntersect works on the segments in rows 1 and 2 and writes nothing itself;
    // GetIntersection puts the crossing in columns 1 and 2 of row 0.
    QCOMPARE(polygon.LinesIntersect(), intersect);
    polygon.GetIntersection();
    // The NaN sentinel turns into the primed point, so "kept" rows pass only if row 0 is
    // untouched.
    const QPointF expected = std::isnan(crossing.x()) ? QPointF(77, 88) : crossing;
    QVERIFY2(qAbs(polygon.Line[0][1] - expected.x()) < 1e-6 && qAbs(polygon.Line[0][2] - expected.y()) < 1e-6,
             qPrintable(QString("%1, %2").arg(polygon.Line[0][1]).arg(polygon.Line[0][2])));
    QCOMPARE(polygon.Line[1][1], first.x1()); // the segments themselves are left alone
    QCOMPARE(polygon.Line[2][4], second.y2());
}

void PolygonMergeTest::carve_data() {
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<int>("distance");
    QTest::addColumn<QPolygon>("expected");
    // With a negative distance the edges move inward; the expected ring ends at (10, 1) rather
    // than returning to its first point.
    QTest::newRow("square inward") << square() << -1 << QPolygon({{9, 1}, {9, 9}, {1, 9}, {1, 1}, {10, 1}});
    // Outward, each corner is cut into two points one unit out along its two edges, e.g. (10, 0)
    // becomes (10, -1) and (11, 0), plus a closing copy of the first point: 2 * 4 + 1 = 9 points.
    QTest::newRow("square outward")
        << square() << 1
        << QPolygon({{10, -1}, {11, 0}, {11, 10}, {10, 11}, {0, 11}, {-1, 10}, {-1, 0}, {0, -1}, {10, -1}});
    QTest::newRow("L-shape inward")
        << lShape() << -2
        << QPolygon({{18, 2}, {18, 8}, {10, 8}, {8, 10}, {8, 18}, {2, 18}, {2, 2}, {20, 2}});
    // Distance 0 still doubles every vertex and closes the ring: 3 points become 2 * 3 + 1 = 7.
    QTest::newRow("triangle unmoved")
        << QPolygon({{0, 0}, {10, 0}, {0, 10}}) << 0
        << QPolygon({{10, 0}, {10, 0}, {0, 10}, {0, 10}, {0, 0}, {0, 0}, {10, 0}});
    // An open pair is widened into a closed band 2 units to each side: four corners plus the
    // closing point.
    QTest::newRow("two points make a band")
        << QPolygon({{0, 0}, {10, 0}}) << 2 << QPolygon({{10, -2}, {10, 2}, {0, 2}, {0, -2}, {10, -2}});
    // The repeated (10, 0) survives as two points in the result instead of being merged.
    QTest::newRow("repeated point keeps its place")
        << QPolygon({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}) << -1
        << QPolygon({{10, 1}, {10, 0}, {10, 0}, {9, 0}, {9, 9}, {1, 9}, {1, 1}, {10, 1}});
    // Fewer than two points are returned unchanged whatever the distance.
    QTest::newRow("one point stays") << QPolygon({{3, 4}}) << 5 << QPolygon({{3, 4}});
    QTest::newRow("no points stay none") << QPolygon() << 5 << QPolygon();
}

void PolygonMergeTest::carve() {
    QFETCH(QPolygon, points);
    QFETCH(int, distance);
    QFETCH(QPolygon, expected);
    Polygon polygon;
    fill(polygon, points);
    // A marker in the first entry of Points lets the test check that Carve rewrites the rest
    // without touching it.
    polygon.Points[0] = 6;
    polygon.Carve(distance);
    QCOMPARE(pointsOf(polygon), expected);
    // Points holds one leading entry plus two per point, e.g. 5 points give 11 entries.
    QCOMPARE(polygon.Points.size(), std::size_t(2 * expected.size() + 1));
    QCOMPARE(polygon.Points[0], 6);
}

// After Carve, Line still holds the last two moved edges and their crossing.
void PolygonMergeTest::carveKeepsTheLastPassInLine() {
    Polygon polygon;
    fill(polygon, square());
    polygon.Carve(-1);
    // The last pass moved the edges from point 4 to point 1 and from point 1 to point 2.
    const std::array<double, 5> first{0.0, 1.0, 10.0, 1.0, 0.0};
    // Row 1 is x = 1 from y = 10 to y = 0 and row 2 is y = 1 from x = 0 to x = 10, each one unit
    // in from an edge of the square.
    const std::array<double, 5> second{0.0, 0.0, 1.0, 10.0, 1.0};
    for (std::size_t c = 1; c <= 4; ++c) {
        QVERIFY(qAbs(polygon.Line[1][c] - first[c]) < 1e-9);
        QVERIFY(qAbs(polygon.Line[2][c] - second[c]) < 1e-9);
    }
    // Their crossing (1, 1) is left in row 0; it is also the fourth point of the inward square
    // row.
    QVERIFY(qAbs(polygon.Line[0][1] - 1.0) < 1e-9 && qAbs(polygon.Line[0][2] - 1.0) < 1e-9);
}

void PolygonMergeTest::clearArtefacts_data() {
    QTest::addColumn<QPolygon>("points");
    QTest::addColumn<QPolygon>("expected");
    // Shared result for the duplicate rows: the same three corners once each.
    const QPolygon v({{0, 0}, {5, 5}, {10, 0}});
    QTest::newRow("repeated first point") << QPolygon({{0, 0}, {0, 0}, {5, 5}, {10, 0}}) << v;
    // Duplicates are also found across the wrap, last point against first.
    QTest::newRow("last point repeats the first") << QPolygon({{0, 0}, {5, 5}, {10, 0}, {0, 0}}) << v;
    // A spike goes out and back on one line: (10, 0) to (20, 0) and back to (10, 0) loses the tip
    // and the returning copy.
    QTest::newRow("spike") << QPolygon({{0, 0}, {10, 0}, {20, 0}, {10, 0}, {10, 10}})
                           << QPolygon({{0, 0}, {10, 0}, {10, 10}});
    // Removal repeats until no spike is left, so the inner one exposed after the first pass goes
    // too.
    QTest::newRow("nested spikes") << QPolygon(
                                          {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {20, 0}, {10, 0}, {10, 10}})
                                   << QPolygon({{0, 0}, {10, 0}, {10, 10}});
    // The spike tip (20, 0) sits at the start with (10, 0) on both sides across the wrap; the
    // result starts at (10, 0).
    QTest::newRow("spike across the end of the list")
        << QPolygon({{20, 0}, {10, 0}, {10, 10}, {0, 10}, {10, 0}}) << QPolygon({{10, 0}, {10, 10}, {0, 10}});
    // Points in a straight line are kept; only doubling back counts as a spike.
    QTest::newRow("collinear points stay")
        << QPolygon({{1, 1}, {2, 2}, {3, 3}}) << QPolygon({{1, 1}, {2, 2}, {3, 3}});
    QTest::newRow("runs of repeats") << QPolygon({{0, 0}, {0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 0}})
                                     << QPolygon({{0, 0}, {10, 0}, {10, 10}});
    QTest::newRow("square untouched") << square() << square();
    // When every point is equal nothing is left; a single point counts as equal to itself across
    // the wrap.
    QTest::newRow("all points equal") << QPolygon({{4, 4}, {4, 4}, {4, 4}}) << QPolygon();
    QTest::newRow("one point equals itself") << QPolygon({{4, 4}}) << QPolygon();
    QTest::newRow("no points") << QPolygon() << QPolygon();
    // A result with only two points is still returned.
    QTest::newRow("reduced to two by repeats")
        << QPolygon({{1, 1}, {1, 1}, {2, 2}}) << QPolygon({{1, 1}, {2, 2}});
    QTest::newRow("reduced to two by a spike")
        << QPolygon({{1, 1}, {2, 2}, {1, 1}, {2, 2}}) << QPolygon({{1, 1}, {2, 2}});
}

void PolygonMergeTest::clearArtefacts() {
    QFETCH(QPolygon, points);
    QFETCH(QPolygon, expected);
    Polygon polygon;
    fill(polygon, points);
    polygon.ClearArtefacts();
    QCOMPARE(pointsOf(polygon), expected);
}

void PolygonMergeTest::jointEdge_data() {
    QTest::addColumn<QPolygon>("a");
    QTest::addColumn<QPolygon>("b");
    QTest::addColumn<QPolygon>("edge");
    // The neighbours run the shared edge in opposite directions; the result lists it from (10, 0)
    // to (10, 10) whichever point the other polygon starts at.
    QTest::newRow("two squares") << square() << rightNeighbour() << QPolygon({{10, 0}, {10, 10}});
    QTest::newRow("two squares, other numbering")
        << square() << QPolygon({{20, 0}, {20, 10}, {10, 10}, {10, 0}}) << QPolygon({{10, 0}, {10, 10}});
    // An inner vertex on the shared edge, here (10, 5), appears in the result.
    QTest::newRow("three-point edge") << QPolygon({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}})
                                      << QPolygon({{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 5}})
                                      << QPolygon({{10, 0}, {10, 5}, {10, 10}});
    // The joint edge may bend, here through the corner (10, 10).
    QTest::newRow("L-shape and its notch")
        << lShape() << lNotch() << QPolygon({{20, 10}, {10, 10}, {10, 20}});
    // Running the common side in the same direction does not count as a shared edge.
    QTest::newRow("same direction") << square() << QPolygon({{10, 10}, {20, 10}, {20, 0}, {10, 0}})
                                    << QPolygon();
    QTest::newRow("apart") << square() << rightNeighbour().translated(5, 0) << QPolygon();
    // A single common corner is not enough for an edge.
    QTest::newRow("one corner in common")
        << square() << QPolygon({{10, 10}, {20, 10}, {20, 20}}) << QPolygon();
    // A polygon without points yields an empty edge, not a null pointer.
    QTest::newRow("receiver without points") << QPolygon() << square() << QPolygon();
    QTest::newRow("other without points") << square() << QPolygon() << QPolygon();
    QTest::newRow("same ring reversed")
        << QPolygon({{0, 0}, {10, 0}, {0, 10}}) << QPolygon({{0, 0}, {0, 10}, {10, 0}})
        << QPolygon({{0, 0}, {10, 0}, {0, 10}, {0, 0}, {10, 0}, {0, 10}, {0, 0}, {10, 0}});
}

void PolygonMergeTest::jointEdge() {
    QFETCH(QPolygon, a);
    QFETCH(QPolygon, b);
    QFETCH(QPolygon, edge);
    Polygon first, second;
    fill(first, a);
    fill(second, b);
    // The returned pointer is non-null in every row; no shared edge shows as an edge with no
    // points.
    const auto joint = first.ReturnJointEdgeWith(second);
    QVERIFY(joint != nullptr);
    QCOMPARE(pointsOf(*joint), edge);
    // The returned polygon's first Points entry is 0 in every row.
    QCOMPARE(joint->Points[0], 0);
    // Neither input is modified by the lookup.
    QCOMPARE(pointsOf(first), a);
    QCOMPARE(pointsOf(second), b);
}

void PolygonMergeTest::mergeWith_data() {
    QTest::addColumn<QPolygon>("a");
    QTest::addColumn<QPolygon>("b");
    QTest::addColumn<bool>("merged");
    QTest::addColumn<QPolygon>("result");
    // Outline of the two squares joined, starting at (20, 0); the ends of the shared edge stay as
    // vertices.
    const QPolygon joined({{20, 0}, {20, 10}, {10, 10}, {0, 10}, {0, 0}, {10, 0}});
    QTest::newRow("two squares") << square() << rightNeighbour() << true << joined;
    QTest::newRow("two squares, other numbering")
        << square() << QPolygon({{20, 0}, {20, 10}, {10, 10}, {10, 0}}) << true << joined;
    // The inner vertex (10, 5) of the shared edge is dropped, so the result matches the plain
    // two-square case.
    QTest::newRow("three-point edge")
        << QPolygon({{0, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}})
        << QPolygon({{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 5}}) << true << joined;
    QTest::newRow("L-shape and its notch")
        << lShape() << lNotch() << true << QPolygon({{20, 20}, {10, 20}, {0, 20}, {0, 0}, {20, 0}, {20, 10}});
    // A triangle sitting on the square's right side adds only its apex (20, 5).
    QTest::newRow("square and a triangle") << square() << QPolygon({{10, 0}, {20, 5}, {10, 10}}) << true
                                           << QPolygon({{20, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}});
    // When nothing is merged the receiver keeps its points.
    QTest::newRow("same direction") << square() << QPolygon({{10, 10}, {20, 10}, {20, 0}, {10, 0}}) << false
                                    << square();
    QTest::newRow("no shared edge") << square() << rightNeighbour().translated(5, 0) << false << square();
    // A two-point receiver is not merged even though its segment matches the neighbour's left
    // edge.
    QTest::newRow("two points on the receiver")
        << QPolygon({{10, 10}, {10, 0}}) << rightNeighbour() << false << QPolygon({{10, 10}, {10, 0}});
    QTest::newRow("two points on the other")
        << square() << QPolygon({{10, 10}, {10, 0}}) << false << square();
    QTest::newRow("same ring reversed")
        << QPolygon({{0, 0}, {10, 0}, {0, 10}}) << QPolygon({{0, 0}, {0, 10}, {10, 0}}) << false
        << QPolygon({{0, 0}, {10, 0}, {0, 10}});
    // Halves spanning the whole int range merge along x = 0 and every corner comes back exactly.
    QTest::newRow("extreme coordinates")
        << QPolygon({{kMin, kMin}, {0, kMin}, {0, kMax}, {kMin, kMax}})
        << QPolygon({{0, kMin}, {kMax, kMin}, {kMax, kMax}, {0, kMax}}) << true
        << QPolygon({{kMax, kMin}, {kMax, kMax}, {0, kMax}, {kMin, kMax}, {kMin, kMin}, {0, kMin}});
}

void PolygonMergeTest::mergeWith() {
    QFETCH(QPolygon, a);
    QFETCH(QPolygon, b);
    QFETCH(bool, merged);
    QFETCH(QPolygon, result);
    Polygon receiver, other;
    fill(receiver, a);
    fill(other, b);
    // MergeWith reports whether the receiver changed; other is checked unchanged on the next
    // lines.
    QCOMPARE(receiver.MergeWith(other), merged);
    QCOMPARE(pointsOf(receiver), result);
    QCOMPARE(pointsOf(other), b);
}

void PolygonMergeTest::mergeWithItselfChangesNothing() {
    Polygon polygon;
    fill(polygon, lShape());
    // Merging a polygon with itself answers false and keeps its points.
    QVERIFY(!polygon.MergeWith(polygon));
    QCOMPARE(pointsOf(polygon), lShape());
}

VEMO_QT_TEST_MAIN(PolygonMergeTest)
#include "tst_polygonmerge.moc"
