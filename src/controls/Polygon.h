#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

// Raised when a point number or a segment row lies outside the polygon's arrays. The polygon is left
// as it was.
class OutOfBoundsException : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// A closed ring of integer points in screen coordinates (y grows downward), kept in the flat layout
// that polygon drawing takes: element 0 of Points carries no coordinate, point k (from 1) has its x at
// 2k - 1 and its y at 2k. Nothing is cached: every member derives the point count from Points, so a
// direct write to Points is seen by the next call.
class Polygon {
  public:
    Polygon();
    virtual ~Polygon();
    Polygon(const Polygon&) = default;
    Polygon& operator=(const Polygon&) = default;

    // Number of points: the upper bound of Points halved, the remainder dropped.
    virtual int NumberOfPoints() const;
    virtual int XCenter() const;
    virtual int YCenter() const;
    virtual int RightEdge() const;
    virtual int LeftEdge() const;
    virtual int BottomEdge() const;
    virtual int TopEdge() const;
    virtual double Ascent(int point) const;
    virtual void AddPoint(int x, int y);
    virtual void RemovePoint(int point);
    virtual void InsertPoint(int point, int x, int y);
    virtual double HypoAscent(int point) const;
    // A new polygon with the same points; it shares nothing with this one.
    virtual std::unique_ptr<Polygon> Copy() const;
    virtual int NextPointAfter(int point) const;
    virtual int PointBefore(int point) const;
    virtual void SwapPoints(int a, int b);
    virtual int StepPointsAway(int point, int steps) const;
    virtual void IterateBackward();
    virtual void IterateForward();
    virtual void MoveBy(int dx, int dy);
    virtual void FlipHorizontal();
    virtual void FlipVertical();
    // Percentages: 100 keeps a dimension, 50 halves it, a negative one mirrors it too.
    virtual void Scale(double xPercent, double yPercent);
    virtual void Skew(double xPercent, double yPercent);
    virtual void Carve(int distance);
    virtual bool LinesIntersect() const;
    virtual void ShiftLine(int row, int distance);
    virtual void GetIntersection();
    virtual bool IsWithin(int x, int y) const;
    virtual void FlipRange(int start, int count);
    virtual void RotateAroundCenter(double degrees);
    virtual double AngleFromCenter(int point) const;
    virtual void RotateAround(int x, int y, double degrees);
    virtual int ClosestPointTo(int x, int y) const;
    virtual double DistanceToPoint(int point, int x, int y) const;
    virtual bool MergeWith(const Polygon& other);
    virtual std::unique_ptr<Polygon> ReturnJointEdgeWith(const Polygon& other) const;
    virtual void RemoveRange(int start, int count);
    virtual void InsertRange(int start, int count, int x, int y);
    virtual void ClearArtefacts();
    // A null other changes nothing.
    virtual void InsertPolygon(const Polygon* other, int position, bool reversed);
    virtual bool Clockwise() const;
    virtual double Area() const;

    std::vector<std::int32_t> Points;
    // Scratch segments: rows 1 and 2 hold x1, y1, x2, y2 in columns 1 to 4; row 0 receives a crossing
    // point in columns 1 and 2.
    std::array<std::array<double, 5>, 3> Line{};

  protected:
    virtual void IteratePoints(int steps);
    virtual void CommentAndVersion();

  private:
    // The class's one conversion of a computed real to a coordinate: nearest integer, halves away
    // from zero, limited to the 32-bit range (not-a-number gives 0).
    static int RealToInt(double value);

    // Checked access to point k's coordinates; an index outside Points raises OutOfBoundsException.
    std::int32_t XOf(int point) const;
    std::int32_t YOf(int point) const;
    void SetPoint(int point, std::int32_t x, std::int32_t y);
    std::int32_t ElementAt(std::int64_t index) const;
    bool IsPointNumber(int point) const;
    bool SamePoint(int point, const Polygon& other, int otherPoint) const;
    void FlipRangeByPeriods(int start, int end, int exchanges);
    void RemoveRunOneByOne(int start, int count);
    void RemoveRunInOnePass(int start, int count);
    void InsertRunInOnePass(int start, int count, int x, int y);
    void RemoveDuplicates(int bound);
    void FoldSpikes(int bound);

    struct JointEdge {
        int first = 0;
        int last = 0;
        int firstTwin = 0;
        int lastTwin = 0;
        int count = 0;
    };
    bool FindJointEdge(const Polygon& other, JointEdge& edge) const;
};
