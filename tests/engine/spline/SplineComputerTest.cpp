/*
 * Feeds control points to a spline computer and compares its stored points, sample counts and
 * evaluated curve with values worked out by hand. The tests take their computers from the
 * fixture's world, set points and a sample rate, then read back through GetPoint, Evaluate or
 * samples(). With n points, n at least 1, and a rate r of at least 1, they expect (n - 1) * r + 1
 * samples, and point j at fraction j / (n - 1) however far apart the points lie. Positions go in
 * and come out in world space unless the call names SplineSpace::Local.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"
#include "tests/CaseName.h"

using namespace fl;

namespace {

// Measures the distance between the two points, so the tolerance bounds the whole offset, not each
// axis. A NaN distance fails as well, because no comparison with NaN is true.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const char* what) {
  EXPECT_LT(glm::length(a - b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                           << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class SplineComputerTest : public ::testing::Test {
 protected:
  // The world owns the object and its computer; a test holds a plain reference, good while the
  // fixture's world lives. One test may call this twice to compare two spaces side by side.
  SplineComputer& MakeComputer(SplineSpace space = SplineSpace::World) {
    GameObject* o = world.CreateObject("Strand");
    auto* c = o->AddComponent<SplineComputer>();
    c->space = space;
    return *c;
  }
  static std::vector<SplinePoint> Points(std::initializer_list<Vector3> positions) {
    std::vector<SplinePoint> out;
    for (const Vector3& p : positions)
      out.push_back({p, 1});
    return out;
  }
  World world;
};

// Needs at least two points: the test divides by their number less one.
struct CurveCase {
  const char* what;
  std::vector<Vector3> points;
};

class SplineThroughPointsTest : public SplineComputerTest,
                                public ::testing::WithParamInterface<CurveCase> {};

// Points go in one by one in rising order, so each SetPoint appends at the end. Five points put
// the knots at fractions 0, 0.25, 0.5, 0.75 and 1, and rate 7 lays them on samples 0, 7, 14, 21
// and 28, so a knot is read from a sample and not from a blend.
TEST_P(SplineThroughPointsTest, PassesThroughEveryPointAtItsKnotAndStartsAndEndsOnTheEnds) {
  const CurveCase& c = GetParam();
  SplineComputer& spline = MakeComputer();
  spline.sampleRate = 7;
  for (size_t j = 0; j < c.points.size(); ++j)
    spline.SetPoint(int(j), {c.points[j], 1});
  const int n = int(c.points.size());
  ExpectNear(spline.EvaluatePosition(0), c.points.front(), 1e-4f, "start");
  ExpectNear(spline.EvaluatePosition(1), c.points.back(), 1e-4f, "end");
  for (int j = 0; j < n; ++j)
    ExpectNear(spline.EvaluatePosition(float(j) / float(n - 1)), c.points[size_t(j)], 1e-3f,
               c.what);
  for (const SplineSample& s : spline.samples()) {
    // One sum covers three coordinates: an infinity or NaN in any of them leaves the sum infinite
    // or NaN.
    ASSERT_TRUE(std::isfinite(s.position.x + s.position.y + s.position.z)) << c.what;
    // Normalizing a zero tangent would give NaN or a zero vector here, so these lengths also prove
    // that the frame survives a repeated point.
    EXPECT_NEAR(glm::length(s.direction), 1, 1e-4f) << c.what;
    EXPECT_NEAR(glm::length(s.normal), 1, 1e-4f) << c.what;
    EXPECT_NEAR(glm::dot(s.normal, s.direction), 0, 1e-4f) << c.what;
  }
}

// The last three cases are those where a frame is easily lost: a segment of no length, an exact
// reversal, and a line along world up, where up itself cannot serve as the normal.
INSTANTIATE_TEST_SUITE_P(
    Curves, SplineThroughPointsTest,
    ::testing::Values(
        CurveCase{"two points", {{0, 0, 0}, {0, 0, 4}}},
        CurveCase{"zigzag", {{0, 0, 0}, {1, 0, 1}, {-1, 0.5f, 2}, {1, 0, 3}, {0, 0, 4}}},
        CurveCase{"uneven spacing", {{0, 0, 0}, {0.1f, 0, 0.1f}, {0.2f, 0, 5}, {3, 1, 5.2f}}},
        CurveCase{"a point laid twice", {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 2}}},
        CurveCase{"straight up", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}},
        CurveCase{"back on itself", {{0, 0, 0}, {0, 0, 2}, {0, 0, 0}}}),
    frostline::testing::ByWhat());

TEST_F(SplineComputerTest, DirectionTurnsSmoothlyThroughAPoint) {
  // A broken tangent would show as a kink: the chord across a knot would disagree with the
  // direction sampled at it.
  SplineComputer& spline = MakeComputer();
  spline.sampleRate = 50;
  spline.SetPoints(Points({{0, 0, 0}, {2, 0, 1}, {2.5f, 0, 4}, {0, 1, 6}}));
  const auto& s = spline.samples();
  // At rate 50 the two inner points fall on samples 50 and 100. The chord joins the samples on
  // either side of the knot, and its dot product with the knot's direction must exceed cos 2
  // degrees, about 0.9994.
  for (int knot : {50, 100}) {
    const Vector3 chord =
        glm::normalize(s[size_t(knot + 1)].position - s[size_t(knot - 1)].position);
    EXPECT_GT(glm::dot(chord, s[size_t(knot)].direction), std::cos(glm::radians(2.0f)))
        << "at sample " << knot;
  }
}

TEST_F(SplineComputerTest, UnevenlySpacedPointsInALineDoNotOvershoot) {
  // Points that bunch up and then spread out (a nozzle jumping to the next cone): the curve must
  // run forwards only, never past a point and back.
  SplineComputer& spline = MakeComputer();
  spline.sampleRate = 20;
  spline.SetPoints(Points({{0, 0, 0}, {0, 0, 1}, {0, 0, 1.1f}, {0, 0, 5}}));
  const auto& s = spline.samples();
  // The middle segment is 0.1 long beside one of 3.9. A tangent at z 1.1 taken evenly from its
  // neighbours, (5 - 1) / 2 = 2, would be twenty times that segment's length and make the curve
  // dip backwards. The 1e-5 only allows for rounding.
  for (size_t i = 1; i < s.size(); ++i)
    EXPECT_GE(s[i].position.z, s[i - 1].position.z - 1e-5f) << "sample " << i;
}

struct CountCase {
  int points, rate, samples;
};

TEST_F(SplineComputerTest, SampleCountFollowsPointsAndRateAtOnce) {
  SplineComputer& spline = MakeComputer();
  // Five points at rate 3 give 4 * 3 + 1 = 13 samples, and sixty at rate 10 give 59 * 10 + 1 =
  // 591. No points give none and a single point gives one. Rates 0 and -4 count as 1, so three
  // points give 2 * 1 + 1 = 3.
  for (const CountCase c :
       {CountCase{0, 10, 0}, CountCase{1, 10, 1}, CountCase{2, 10, 11}, CountCase{5, 3, 13},
        CountCase{60, 10, 591}, CountCase{3, 0, 3}, CountCase{3, -4, 3}}) {
    spline.sampleRate = c.rate;
    std::vector<SplinePoint> points(size_t(c.points));
    for (int i = 0; i < c.points; ++i)
      points[size_t(i)].position = {0, 0, float(i)};
    spline.SetPoints(points);
    // Asked before samples(), while the change is still pending: the count must follow from points
    // and rate without waiting for the samples.
    EXPECT_EQ(spline.sampleCount(), c.samples) << c.points << " points at " << c.rate;
    EXPECT_TRUE(spline.changed());
    EXPECT_EQ(int(spline.samples().size()), c.samples) << c.points << " points at " << c.rate;
  }
}

TEST_F(SplineComputerTest, EvaluationReadsBetweenCachedSamples) {
  // One sample per segment: the samples are the points, and a fraction between them is the
  // straight blend of the two, not the curve.
  SplineComputer& spline = MakeComputer();
  spline.sampleRate = 1;
  spline.SetPoints(Points({{0, 0, 0}, {4, 0, 4}, {0, 0, 8}}));
  spline.SetPointSize(1, 3);
  // A quarter of two segments is half of the first, so the position is midway between (0, 0, 0)
  // and (4, 0, 4), and the size midway between 1 and 3.
  ExpectNear(spline.EvaluatePosition(0.25f), {2, 0, 2}, 1e-5f, "a quarter");
  EXPECT_NEAR(spline.Evaluate(0.25f).size, 2, 1e-5f);
  // Fractions outside 0 to 1 are held at the nearer end, not extrapolated.
  ExpectNear(spline.EvaluatePosition(-1), {0, 0, 0}, 1e-5f, "below 0");
  ExpectNear(spline.EvaluatePosition(7), {0, 0, 8}, 1e-5f, "above 1");
}

TEST_F(SplineComputerTest, SettingAPointPastTheEndFillsTheGapWithIt) {
  SplineComputer& spline = MakeComputer();
  spline.SetPoint(0, {{0, 0, 0}, 1});
  // Only point 0 exists, so indices 1 and 2 are filled with copies of the new point, size
  // included, not with a blend towards it.
  spline.SetPoint(3, {{0, 0, 3}, 0.5f});
  ASSERT_EQ(spline.pointCount(), 4);
  EXPECT_EQ(spline.GetPoint(1).position, Vector3(0, 0, 3));
  EXPECT_EQ(spline.GetPoint(2).size, 0.5f);
  // A negative index is ignored, and so is a size for a point that does not exist: unlike
  // SetPoint, SetPointSize does not grow the list.
  spline.SetPoint(-1, {{9, 9, 9}, 1});
  spline.SetPointSize(9, 2);
  EXPECT_EQ(spline.pointCount(), 4);
}

TEST_F(SplineComputerTest, LocalPointsRideWithTheObjectAndWorldPointsStayPut) {
  SplineComputer& local = MakeComputer(SplineSpace::Local);
  SplineComputer& fixed = MakeComputer(SplineSpace::World);
  for (SplineComputer* c : {&local, &fixed}) {
    // The object is placed before its points are given, because world positions are turned into
    // local ones with the transform of that moment.
    c->transform().SetPositionAndRotation({10, 0, 0}, math::Euler(0, 90, 0));
    c->SetPoints(Points({{10, 0, 0}, {10, 0, 4}}));  // given in world space
  }
  // Yawed 90 degrees, the object's +x is world -z: world (10, 0, 4) is local (-4, 0, 0).
  ExpectNear(local.points()[1].position, {-4, 0, 0}, 1e-5f, "stored locally");
  ExpectNear(fixed.points()[1].position, {10, 0, 4}, 1e-5f, "stored as given");
  for (SplineComputer* c : {&local, &fixed}) {
    ExpectNear(c->GetPoint(1).position, {10, 0, 4}, 1e-5f, "read back in world space");
    ExpectNear(c->EvaluatePosition(1), {10, 0, 4}, 1e-5f, "evaluated in world space");
    c->transform().SetPosition({10, 5, 0});
  }
  ExpectNear(local.EvaluatePosition(1), {10, 5, 4}, 1e-4f, "moved with the object");
  ExpectNear(local.Evaluate(0.5f).direction, {0, 0, 1}, 1e-4f, "turned with the object");
  ExpectNear(fixed.EvaluatePosition(1), {10, 0, 4}, 1e-5f, "left where it was");
  ExpectNear(local.GetPoint(1, SplineSpace::Local).position, {-4, 0, 0}, 1e-4f, "local read");

  // Local +x points to world -z after the yaw, so (1, 0, 0) lands at (10, 5, 0) + (0, 0, -1) =
  // (10, 5, -1). The world spline must convert on the way in to reach the same place.
  local.SetPointPosition(0, {1, 0, 0}, SplineSpace::Local);
  ExpectNear(local.GetPoint(0).position, {10, 5, -1}, 1e-4f, "set in local space");
  fixed.SetPointPosition(0, {1, 0, 0}, SplineSpace::Local);
  ExpectNear(fixed.GetPoint(0).position, {10, 5, -1}, 1e-4f, "local given to a world spline");
  ExpectNear(fixed.GetPoint(0, SplineSpace::Local).position, {1, 0, 0}, 1e-4f,
             "a world spline read locally");

  // All at once, given in the object's frame: (0, 0, 2) is 2 along its +z, world +x.
  for (SplineComputer* c : {&local, &fixed}) {
    c->SetPoints(Points({{0, 0, 0}, {0, 0, 2}}), SplineSpace::Local);
    ExpectNear(c->GetPoint(1).position, {12, 5, 0}, 1e-4f, "all points given locally");
    ExpectNear(c->EvaluatePosition(1), {12, 5, 0}, 1e-4f, "and evaluated in world space");
  }
}

TEST_F(SplineComputerTest, ANormalStartsUpAndDoesNotTwistAlongAFlatCurve) {
  SplineComputer& spline = MakeComputer();
  spline.SetPoints(Points({{0, 0, 0}, {3, 0, 2}, {0, 0, 5}, {-4, 0, 4}, {-3, 0, 0}}));
  // All points have y = 0, so up is perpendicular to the direction all along the curve, and a
  // frame that rolled in the bends would show as a normal leaning away from it.
  for (const SplineSample& s : spline.samples())
    ExpectNear(s.normal, {0, 1, 0}, 1e-3f, "normal of a curve in the ground plane");
}

}  // namespace
