#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Random.h"

namespace fl {
namespace {

using namespace math;

const Vector3 kRight{1, 0, 0};
const Vector3 kUp{0, 1, 0};
const Vector3 kForward{0, 0, 1};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
  if (glm::length(actual - expected) <= tol) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

// Compares what the rotations do to two axes, which pins a rotation down without relying on
// the quaternion's sign or on Angle, which is itself under test.
testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                      float tol = 1e-5f) {
  if (!Near(actual * kRight, expected * kRight, tol)) {
    return Near(actual * kRight, expected * kRight, tol) << " for +x";
  }
  if (!Near(actual * kUp, expected * kUp, tol)) {
    return Near(actual * kUp, expected * kUp, tol) << " for +y";
  }
  return testing::AssertionSuccess();
}

bool IsUnit(const Quaternion& q) {
  return std::abs(glm::length(q) - 1.0f) < 1e-5f;
}

TEST(MathRounding, RoundHalvesToEven) {
  const struct {
    float v, expected;
  } cases[] = {
      {2.5f, 2.0f},
      {3.5f, 4.0f},
      {-2.5f, -2.0f},
      {-3.5f, -4.0f},
      {0.5f, 0.0f},
      {1.5f, 2.0f},
      {-0.5f, 0.0f},
      {2.6f, 3.0f},
      {-2.6f, -3.0f},
      {-2.4f, -2.0f},
      {-7.0f, -7.0f},
      {1e10f, 1e10f},
      // Just below a half, and an odd integer where adding 0.5 would round the sum up.
      {0.49999997f, 0.0f},
      {8388609.0f, 8388609.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Round(" << c.v << ")");
    EXPECT_EQ(Round(c.v), c.expected);
  }
  EXPECT_EQ(Round(kInf), kInf);
  EXPECT_EQ(Round(-kInf), -kInf);
  EXPECT_TRUE(std::isnan(Round(kNaN)));
}

TEST(MathRounding, RoundToIntHalvesToEvenAndSaturates) {
  const struct {
    float v;
    int expected;
  } cases[] = {
      {2.5f, 2},
      {3.5f, 4},
      {-2.5f, -2},
      {-3.5f, -4},
      {-0.5f, 0},
      {0.49999997f, 0},
      {8388609.0f, 8388609},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, kIntMax},
      {3e9f, kIntMax},
      {-2147483648.0f, kIntMin},
      {-3e9f, kIntMin},
      {kInf, kIntMax},
      {-kInf, kIntMin},
      {kNaN, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "RoundToInt(" << c.v << ")");
    EXPECT_EQ(RoundToInt(c.v), c.expected);
  }
}

TEST(MathRounding, FloorAndCeilToIntSaturate) {
  const struct {
    float v;
    int floor, ceil;
  } cases[] = {
      {1.5f, 1, 2},
      {-1.5f, -2, -1},
      {-0.5f, -1, 0},
      {3.0f, 3, 3},
      {2147483520.0f, 2147483520, 2147483520},
      {-2147483648.0f, kIntMin, kIntMin},
      {1e20f, kIntMax, kIntMax},
      {-1e20f, kIntMin, kIntMin},
      {kInf, kIntMax, kIntMax},
      {kNaN, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "v = " << c.v);
    EXPECT_EQ(FloorToInt(c.v), c.floor);
    EXPECT_EQ(CeilToInt(c.v), c.ceil);
  }
}

TEST(MathScalar, Clamp) {
  const struct {
    float v, lo, hi, expected;
  } cases[] = {
      {5, 0, 1, 1}, {-1, 0, 1, 0}, {0.5f, 0, 1, 0.5f}, {-3, -5, -2, -3}, {7, -5, -2, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Clamp(" << c.v << ", " << c.lo << ", " << c.hi << ")");
    EXPECT_EQ(Clamp(c.v, c.lo, c.hi), c.expected);
  }
  EXPECT_EQ(Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Clamp01(0.25f), 0.25f);
}

TEST(MathScalar, AddSaturatedHoldsAtTheIntLimits) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    int a, b, expected;
  } cases[] = {
      {2, 3, 5},        {-2, -3, -5},         {kMax, 0, kMax},  {kMax - 1, 1, kMax},
      {kMax, 1, kMax},  {kMax, kMax, kMax},   {kMin, -1, kMin}, {kMin, kMin, kMin},
      {kMax, kMin, -1}, {kMin + 1, -1, kMin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " + " << c.b);
    EXPECT_EQ(AddSaturated(c.a, c.b), c.expected);
  }
}

TEST(MathScalar, RepeatWrapsIntoHalfOpenRange) {
  const struct {
    float t, length, expected;
  } cases[] = {
      {370, 360, 10},   {-10, 360, 350}, {720, 360, 0}, {5.5f, 2, 1.5f},
      {-0.5f, 2, 1.5f}, {3, 0, 0},       {3, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Repeat(" << c.t << ", " << c.length << ")");
    EXPECT_FLOAT_EQ(Repeat(c.t, c.length), c.expected);
  }
  // -1e-6 + 360 rounds to 360 in float; the result must still stay below the length.
  const float wrapped = Repeat(-1e-6f, 360.0f);
  EXPECT_GE(wrapped, 0.0f);
  EXPECT_LT(wrapped, 360.0f);
}

TEST(MathScalar, DeltaAngleTakesShortestTurn) {
  const struct {
    float current, target, expected;
  } cases[] = {
      {10, 30, 20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
      {720, 0, 0},  {0, 540, 180}, {0, 190, -170}, {-45, 45, 90}, {1080.5f, 0, -0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "DeltaAngle(" << c.current << ", " << c.target << ")");
    EXPECT_FLOAT_EQ(DeltaAngle(c.current, c.target), c.expected);
  }
}

TEST(MathScalar, Approximately) {
  const struct {
    float a, b;
    bool expected;
  } cases[] = {
      {1, 1 + 1e-7f, true}, {1, 1.001f, false},        {0, 1e-7f, true},
      {0, 1e-3f, false},    {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 10, false},
      {kInf, kInf, true},   {kInf, 1e30f, false},      {kNaN, kNaN, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Approximately(" << c.a << ", " << c.b << ")");
    EXPECT_EQ(Approximately(c.a, c.b), c.expected);
    EXPECT_EQ(Approximately(c.b, c.a), c.expected);
  }
}

TEST(MathInterpolation, LerpClampsT) {
  const struct {
    float a, b, t, expected;
  } cases[] = {
      {0, 10, 0.25f, 2.5f}, {10, 0, 0.25f, 7.5f}, {0, 10, -1, 0}, {0, 10, 2, 10}, {-4, 4, 0.5f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Lerp(" << c.a << ", " << c.b << ", " << c.t << ")");
    EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.expected);
  }

  const Vector3 a{0, 0, 0}, b{2, 4, -6};
  EXPECT_TRUE(Near(Lerp(a, b, 0.5f), {1, 2, -3}));
  EXPECT_TRUE(Near(Lerp(a, b, -3.0f), a));
  EXPECT_TRUE(Near(Lerp(a, b, 7.0f), b));

  const Color clear{0, 0, 0, 0}, white{};
  EXPECT_EQ(Lerp(clear, white, 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(Lerp(clear, white, 2.0f), white);
  EXPECT_EQ(Lerp(clear, white, -1.0f), clear);
  // A tint multiplies every channel by its own: no channel takes another's.
  EXPECT_EQ((Color{0.5f, 2, 0.25f, 0.8f} * Color{4, 0.5f, 2, 0.5f}), (Color{2, 1, 0.5f, 0.4f}));
  EXPECT_EQ((Color{0.3f, 0.6f, 0.9f, 0.5f} * white), (Color{0.3f, 0.6f, 0.9f, 0.5f}));
}

TEST(MathInterpolation, SlerpClampsTAndTakesShortPath) {
  const Quaternion from = AngleAxis(0, kUp);
  const Quaternion to = AngleAxis(90, kUp);
  const struct {
    float t, expectedDegrees;
  } cases[] = {{-1, 0}, {0.25f, 22.5f}, {0.5f, 45}, {2, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "t = " << c.t);
    const Quaternion q = Slerp(from, to, c.t);
    EXPECT_TRUE(IsUnit(q));
    EXPECT_TRUE(SameRotation(q, AngleAxis(c.expectedDegrees, kUp)));
    // -to is the same rotation; without the short-path flip this would swing the long way.
    EXPECT_TRUE(SameRotation(Slerp(from, -to, c.t), AngleAxis(c.expectedDegrees, kUp)));
  }
}

TEST(MathInterpolation, SmoothStepEasesWithClampedT) {
  const struct {
    float from, to, t, expected;
  } cases[] = {
      {0, 10, 0.5f, 5},          {0, 10, -1, 0},          {0, 10, 2, 10}, {0, 10, 0.25f, 1.5625f},
      {10, 20, 0.75f, 18.4375f}, {5, -5, 0.25f, 3.4375f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "SmoothStep(" << c.from << ", " << c.to << ", " << c.t << ")");
    EXPECT_FLOAT_EQ(SmoothStep(c.from, c.to, c.t), c.expected);
  }
}

TEST(MathMoveTowards, ScalarStepsAndLandsExactly) {
  const struct {
    float current, target, maxDelta, expected;
  } cases[] = {
      {0, 10, 3, 3},
      {10, 0, 3, 7},
      {0, 10, 12, 10},
      {0, 10, 10, 10},
      {5, 5, 1, 5},
      {0, 10, -2, -2},
      // target - current rounds to -1 here, so adding the difference back would give 0.
      {1, 1e-8f, 5, 1e-8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "MoveTowards(" << c.current << ", " << c.target << ", " << c.maxDelta << ")");
    EXPECT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
  }
}

TEST(MathMoveTowards, VectorStepsAndLandsExactly) {
  const Vector3 origin{0, 0, 0}, target{3, 4, 0};
  EXPECT_TRUE(Near(MoveTowards(origin, target, 1), {0.6f, 0.8f, 0}));
  EXPECT_TRUE(Near(MoveTowards(origin, target, -1), {-0.6f, -0.8f, 0}));
  EXPECT_EQ(MoveTowards(origin, target, 5), target);
  EXPECT_EQ(MoveTowards(origin, target, 100), target);
  EXPECT_EQ(MoveTowards(target, target, 0), target);
  const Vector3 far{1, 1, 1}, tiny{1e-8f, 0, 0};
  EXPECT_EQ(MoveTowards(far, tiny, 10), tiny);
}

TEST(MathRotation, AngleIsBetweenZeroAnd180) {
  const Quaternion base = AngleAxis(70, {1, -2, 0.5f});
  const struct {
    Quaternion other;
    float expected;
  } cases[] = {
      {base * AngleAxis(30, {1, 2, 3}), 30},
      {base * AngleAxis(270, kUp), 90},
      {base * AngleAxis(180, kRight), 180},
      {-(base * AngleAxis(40, kForward)), 40},
      {-base, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "expected " << c.expected);
    EXPECT_NEAR(Angle(base, c.other), c.expected, 1e-3f);
    EXPECT_NEAR(Angle(c.other, base), c.expected, 1e-3f);
  }
}

TEST(MathRotation, AngleAxisNormalisesAxis) {
  EXPECT_TRUE(Near(AngleAxis(90, kUp) * kForward, kRight));
  EXPECT_TRUE(SameRotation(AngleAxis(90, {0, 5, 0}), AngleAxis(90, kUp)));
  EXPECT_TRUE(SameRotation(AngleAxis(33, {1e-30f, 0, 0}), AngleAxis(33, kRight)));
  EXPECT_TRUE(AngleAxis(45, {0, 0, 0}) == Quaternion(1, 0, 0, 0));
}

TEST(MathRotation, RotateTowardsStepsAndLandsOnTarget) {
  const Quaternion from = AngleAxis(0, kUp);
  const Quaternion to = AngleAxis(90, kUp);
  EXPECT_TRUE(SameRotation(RotateTowards(from, to, 30), AngleAxis(30, kUp)));
  EXPECT_TRUE(SameRotation(RotateTowards(from, to, -30), AngleAxis(-30, kUp)));
  EXPECT_TRUE(RotateTowards(from, to, 90) == to);
  EXPECT_TRUE(RotateTowards(from, to, 200) == to);
  EXPECT_TRUE(RotateTowards(to, to, 0) == to);

  // A turret turning 30 degrees a frame must settle exactly on its target, not hover a hair
  // short of it forever.
  Quaternion q = from;
  int frames = 0;
  while (!(q == to) && frames < 10) {
    q = RotateTowards(q, to, 30);
    ++frames;
  }
  EXPECT_TRUE(q == to);
  EXPECT_LE(frames, 4);
}

TEST(MathEuler, AppliesZThenXThenY) {
  const struct {
    Vector3 degrees, input, expected;
  } cases[] = {
      {{0, 90, 0}, kForward, kRight},
      {{90, 0, 0}, kForward, -kUp},
      {{0, 0, 90}, kRight, kUp},
      // Each of these lands somewhere else if the order is wrong.
      {{0, 90, 90}, kUp, kForward},
      {{90, 90, 0}, kRight, -kForward},
      {{90, 0, 90}, kRight, kForward},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "Euler(" << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z << ")");
    EXPECT_TRUE(Near(Euler(c.degrees) * c.input, c.expected));
    EXPECT_TRUE(Near(Euler(c.degrees.x, c.degrees.y, c.degrees.z) * c.input, c.expected));
  }
}

TEST(MathEuler, IsExactlyTheProductOfItsThreeTurns) {
  // Bit for bit, not just near: a saved run replays the same poses, and so the same game,
  // whichever of the two an animator or a script goes through.
  for (float x = -725; x <= 725; x += 36.7f)
    for (float y = -725; y <= 725; y += 41.3f)
      for (float z = -725; z <= 725; z += 47.9f) {
        const Quaternion q = Euler(x, y, z);
        const Quaternion turns = AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
        ASSERT_TRUE(q.w == turns.w && q.x == turns.x && q.y == turns.y && q.z == turns.z)
            << "Euler(" << x << ", " << y << ", " << z << ")";
      }
}

TEST(MathEuler, MatchesTurningAboutEachAxisInTurn) {
  const Vector3 angles[] = {{30, 45, 60}, {-20, 200, 75}, {120, -35, 10}};
  const Vector3 v{0.3f, -0.5f, 0.8f};
  for (const Vector3& a : angles) {
    SCOPED_TRACE(testing::Message() << "Euler(" << a.x << ", " << a.y << ", " << a.z << ")");
    const Vector3 afterZ = AngleAxis(a.z, kForward) * v;
    const Vector3 afterX = AngleAxis(a.x, kRight) * afterZ;
    const Vector3 afterY = AngleAxis(a.y, kUp) * afterX;
    EXPECT_TRUE(Near(Euler(a) * v, afterY));
  }
}

testing::AssertionResult InDegreeRange(const Vector3& e) {
  for (int i = 0; i < 3; ++i) {
    if (!(e[i] >= 0.0f && e[i] < 360.0f)) {
      return testing::AssertionFailure() << "component " << i << " is " << e[i];
    }
  }
  return testing::AssertionSuccess();
}

TEST(MathEuler, EulerAnglesRoundTrips) {
  const struct {
    Vector3 in, expected;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{80, 350, 5}, {80, 350, 5}},
      {{300, 180, 270}, {300, 180, 270}},
      {{0, 0, 0}, {0, 0, 0}},
      {{45, 270, 135}, {45, 270, 135}},
      {{-30, -45, -60}, {330, 315, 300}},
      // Past straight down the same orientation is reached with x in range and y, z flipped.
      {{120, 0, 0}, {60, 180, 180}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "in (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
    const Vector3 out = EulerAngles(Euler(c.in));
    EXPECT_TRUE(InDegreeRange(out));
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(DeltaAngle(out[i], c.expected[i]), 0.0f, 1e-3f);
  }
}

TEST(MathEuler, EulerAnglesStraightUpOrDownPutsTurnInY) {
  const Vector3 cases[] = {{90, 30, 0}, {90, 30, 40}, {270, 10, 20}, {-90, 0, -50}};
  for (const Vector3& in : cases) {
    SCOPED_TRACE(testing::Message() << "in (" << in.x << ", " << in.y << ", " << in.z << ")");
    const Vector3 out = EulerAngles(Euler(in));
    EXPECT_TRUE(InDegreeRange(out));
    EXPECT_NEAR(DeltaAngle(out.x, in.x), 0.0f, 1e-3f);
    EXPECT_EQ(out.z, 0.0f);
    EXPECT_TRUE(SameRotation(Euler(out), Euler(in), 1e-4f));
  }
}

TEST(MathEuler, EulerAnglesRebuildsAnyRotation) {
  Random::InitState(1234);
  for (int i = 0; i < 500; ++i) {
    const Quaternion q = Random::Rotation();
    const Vector3 e = EulerAngles(q);
    SCOPED_TRACE(testing::Message()
                 << "draw " << i << " -> (" << e.x << ", " << e.y << ", " << e.z << ")");
    ASSERT_TRUE(InDegreeRange(e));
    ASSERT_TRUE(SameRotation(Euler(e), q, 1e-4f));
  }
}

TEST(MathLookRotation, AimsForwardAndKeepsUpOrthogonal) {
  const struct {
    Vector3 forward, up;
  } cases[] = {
      {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},      {{0, 0, -1}, {0, 1, 0}},
      {{3, 4, 0}, {0, 1, 0}}, {{0, 0, 5}, {1, 1, 0}},      {{-2, 0.5f, 1}, {0, 0.2f, -3}},
      {{1, 1, 1}, {0, 1, 0}}, {{0, -1, 0.01f}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z
                 << ") up (" << c.up.x << ", " << c.up.y << ", " << c.up.z << ")");
    const Quaternion q = LookRotation(c.forward, c.up);
    const Vector3 f = glm::normalize(c.forward);
    const Vector3 newUp = q * kUp;
    EXPECT_TRUE(IsUnit(q));
    EXPECT_TRUE(Near(q * kForward, f));
    EXPECT_NEAR(glm::dot(newUp, f), 0.0f, 1e-5f);
    // Up stays in the plane of forward and the requested up, on the requested side.
    EXPECT_NEAR(glm::dot(newUp, glm::normalize(glm::cross(f, c.up))), 0.0f, 1e-5f);
    EXPECT_GT(glm::dot(newUp, c.up), 0.0f);
  }
}

TEST(MathLookRotation, MatchesPlainTurns) {
  EXPECT_TRUE(SameRotation(LookRotation(kRight), AngleAxis(90, kUp)));
  EXPECT_TRUE(SameRotation(LookRotation(-kForward), AngleAxis(180, kUp)));
  EXPECT_TRUE(SameRotation(LookRotation(kForward, kRight), AngleAxis(-90, kForward)));
  EXPECT_TRUE(SameRotation(LookRotation({1e-30f, 0, 0}), AngleAxis(90, kUp)));
}

TEST(MathLookRotation, DegenerateInputsStillGiveRotations) {
  EXPECT_TRUE(LookRotation({0, 0, 0}) == Quaternion(1, 0, 0, 0));
  EXPECT_TRUE(LookRotation({0, 0, 0}, {1, 0, 0}) == Quaternion(1, 0, 0, 0));

  const struct {
    Vector3 forward, up;
  } cases[] = {
      {{0, 1, 0}, {0, 1, 0}},  {{0, -5, 0}, {0, 1, 0}}, {{0, 0, 2}, {0, 0, 0}},
      {{1, 0, 0}, {-3, 0, 0}}, {{0, 0, -1}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "forward (" << c.forward.x << ", " << c.forward.y << ", "
                                    << c.forward.z << ")");
    const Quaternion q = LookRotation(c.forward, c.up);
    EXPECT_TRUE(IsUnit(q));
    EXPECT_TRUE(Near(q * kForward, glm::normalize(c.forward)));
  }
  // Looking straight up is the pitch you reach by tilting up from level, not some spin of it.
  EXPECT_TRUE(SameRotation(LookRotation(kUp, kUp), Euler(-90, 0, 0)));
}

}  // namespace
}  // namespace fl
