#include "engine/core/Random.h"
#include "engine/core/RandomStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <vector>

namespace fl {
namespace {

// One of every kind of draw, so a change in how any of them consumes the generator shows up.
std::vector<float> DrawMix(int rounds) {
  std::vector<float> out;
  for (int i = 0; i < rounds; ++i) {
    out.push_back(static_cast<float>(Random::Range(-1000, 1000)));
    out.push_back(Random::Range(-3.0f, 8.0f));
    out.push_back(Random::Value());
    out.push_back(Random::OnUnitSphere().x);
    out.push_back(Random::InsideUnitSphere().y);
    out.push_back(Random::Rotation().w);
  }
  return out;
}

TEST(MathRandom, SameSeedGivesSameSequence) {
  Random::InitState(42);
  const std::vector<float> first = DrawMix(50);
  Random::InitState(42);
  EXPECT_EQ(DrawMix(50), first);
  Random::InitState(43);
  EXPECT_NE(DrawMix(50), first);
}

TEST(MathRandom, ProcessStartsFromDefaultSeed) {
  // The check needs a generator nothing has drawn from yet, so it runs in a fresh process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::vector<float> atStart = DrawMix(10);
        Random::InitState(Random::kDefaultSeed);
        std::exit(DrawMix(10) == atStart ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(MathRandom, IntRangeCoversHalfOpenIntervalEvenly) {
  Random::InitState(7);
  const struct { int min, max; } cases[] = {{0, 6}, {-3, 3}, {-10, -7}, {5, 6}};
  constexpr int kDrawsPerValue = 5000;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Range(" << c.min << ", " << c.max << ")");
    const int span = c.max - c.min;
    std::map<int, int> counts;
    for (int i = 0; i < span * kDrawsPerValue; ++i)
      ++counts[Random::Range(c.min, c.max)];
    ASSERT_EQ(counts.begin()->first, c.min);
    ASSERT_EQ(counts.rbegin()->first, c.max - 1);
    ASSERT_EQ(static_cast<int>(counts.size()), span);
    for (const auto& [value, count] : counts) {
      EXPECT_NEAR(count, kDrawsPerValue, kDrawsPerValue / 10) << "value " << value;
    }
  }
}

TEST(MathRandom, IntRangeEdgeCases) {
  Random::InitState(11);
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(9, 2), 9);
  // The widest span must neither overflow nor ever reach max.
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    sawNegative |= v < 0;
    sawPositive |= v > 0;
  }
  EXPECT_TRUE(sawNegative);
  EXPECT_TRUE(sawPositive);
}

TEST(MathRandom, FloatRangeStaysInsideAndReachesBothEnds) {
  Random::InitState(99);
  const struct { float min, max; } cases[] = {{0, 1}, {-5, 5}, {2, 2.5f}, {-1e30f, 3e38f}, {7, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Range(" << c.min << ", " << c.max << ")");
    float lowest = c.max, highest = c.min;
    for (int i = 0; i < 20000; ++i) {
      const float v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    const float nearEnd = (c.max - c.min) * 0.001f;
    EXPECT_LE(lowest, c.min + nearEnd);
    EXPECT_GE(highest, c.max - nearEnd);
  }
}

TEST(MathRandom, ValueIsUniformInUnitInterval) {
  Random::InitState(5);
  double sum = 0;
  int belowQuarter = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    belowQuarter += v < 0.25f;
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
  EXPECT_NEAR(belowQuarter / double(kDraws), 0.25, 0.015);
}

TEST(MathRandom, OnUnitSphereIsUnitAndSpreadEvenly) {
  Random::InitState(3);
  Vector3 sum{0, 0, 0};
  int capX = 0, capZ = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const Vector3 p = Random::OnUnitSphere();
    ASSERT_NEAR(glm::length(p), 1.0f, 1e-6f);
    sum += p;
    // A cap above height 0.5 holds a quarter of a sphere's surface, whichever axis it is on.
    capX += p.x > 0.5f;
    capZ += p.z > 0.5f;
  }
  EXPECT_LT(glm::length(sum / float(kDraws)), 0.03f);
  EXPECT_NEAR(capX / double(kDraws), 0.25, 0.015);
  EXPECT_NEAR(capZ / double(kDraws), 0.25, 0.015);
}

TEST(MathRandom, InsideUnitSphereFillsTheBallEvenly) {
  Random::InitState(4);
  Vector3 sum{0, 0, 0};
  int inner = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const Vector3 p = Random::InsideUnitSphere();
    ASSERT_LE(glm::length(p), 1.0f);
    sum += p;
    inner += glm::length(p) < 0.5f;
  }
  EXPECT_LT(glm::length(sum / float(kDraws)), 0.03f);
  // Half the radius holds an eighth of the volume.
  EXPECT_NEAR(inner / double(kDraws), 0.125, 0.012);
}

TEST(MathRandom, RotationIsUniform) {
  Random::InitState(8);
  Vector3 sum{0, 0, 0};
  int small = 0;
  constexpr int kDraws = 20000;
  const Quaternion identity(1, 0, 0, 0);
  for (int i = 0; i < kDraws; ++i) {
    const Quaternion q = Random::Rotation();
    ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
    sum += q * Vector3(0, 0, 1);
    // For uniform rotations the chance of turning less than 90 degrees is (pi/2 - 1) / pi.
    small += math::Angle(identity, q) < 90.0f;
  }
  EXPECT_LT(glm::length(sum / float(kDraws)), 0.03f);
  EXPECT_NEAR(small / double(kDraws), 0.1817, 0.012);
}

// A sequence of one's own maps its draws as the game's generator does, seed for seed, and
// drawing from it takes nothing from the game's.
TEST(MathRandom, AStreamOfItsOwnDrawsWhatTheGamesDrawsFromTheSameSeed) {
  Random::InitState(42);
  const std::vector<float> game = DrawMix(50);
  Random::InitState(42);
  RandomStream own(42);
  std::vector<float> mine;
  for (int i = 0; i < 50; ++i) {
    mine.push_back(static_cast<float>(own.Range(-1000, 1000)));
    mine.push_back(own.Range(-3.0f, 8.0f));
    mine.push_back(own.Value());
    mine.push_back(own.OnUnitSphere().x);
    mine.push_back(own.InsideUnitSphere().y);
    mine.push_back(own.Rotation().w);
  }
  EXPECT_EQ(mine, game);
  EXPECT_EQ(DrawMix(50), game) << "the stream's draws moved the game's sequence";
  own.Seed(42);
  EXPECT_EQ(static_cast<float>(own.Range(-1000, 1000)), game[0]);
}

}  // namespace
}  // namespace fl
