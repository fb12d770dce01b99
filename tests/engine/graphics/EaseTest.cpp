// The curves of effects that are only looked at, and the pulse that runs them: each rests where
// it should at both ends, so whatever it moves comes back exactly as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/graphics/Ease.h"
#include "engine/graphics/Pulse.h"

namespace {

struct CurveCase {
  const char* what;
  std::function<float(float)> curve;
  float atStart, atEnd;
  bool rising;  // never goes down on the way
};

TEST(EaseTest, EveryCurveStartsAndEndsWhereItShouldAndHoldsThereOutside) {
  const CurveCase cases[] = {
      {"out cubic", fl::ease::OutCubic, 0, 1, true},
      {"in quad", fl::ease::InQuad, 0, 1, true},
      {"punch", fl::ease::Punch, 0, 0, false},
      {"wobble", [](float u) { return fl::ease::Wobble(u, 2); }, 1, 0, false},
  };
  for (const CurveCase& c : cases) {
    EXPECT_EQ(c.curve(0), c.atStart) << c.what;
    EXPECT_EQ(c.curve(1), c.atEnd) << c.what;
    EXPECT_EQ(c.curve(-0.5f), c.atStart) << c.what;
    EXPECT_EQ(c.curve(1.5f), c.atEnd) << c.what;
    if (!c.rising) continue;
    for (float u = 0; u < 1; u += 0.05f)
      EXPECT_LE(c.curve(u), c.curve(u + 0.05f)) << c.what << " at " << u;
  }
}

TEST(EaseTest, APunchIsUpQuicklyAndDownSoftly) {
  const float peak = 1 - std::sqrt(0.5f);
  EXPECT_NEAR(fl::ease::Punch(peak), 1, 1e-5f);
  EXPECT_GT(fl::ease::Punch(peak / 2), fl::ease::Punch(1 - peak / 2)) << "slower on the way down";
  EXPECT_LT(fl::ease::Punch(0.99f), 0.01f) << "no jolt at the end";
}

TEST(EaseTest, AWobbleSwingsPastRestAndDiesAway) {
  EXPECT_LT(fl::ease::Wobble(0.5f, 2), -0.2f) << "half-way it is on the other side";
  EXPECT_GT(fl::ease::Wobble(0.5f, 2), -1.0f);
  EXPECT_NEAR(fl::ease::Wobble(0.25f, 2), 0, 1e-6f);
}

TEST(PulseTest, RunsForItsSecondsAndStopsByItself) {
  fl::Pulse p;
  EXPECT_FALSE(p.playing());
  EXPECT_EQ(p.share(), 1) << "at rest before it ever played";
  p.Play(0.5f);
  EXPECT_TRUE(p.playing());
  EXPECT_EQ(p.share(), 0);
  p.Advance(0.2f);
  EXPECT_NEAR(p.share(), 0.4f, 1e-6f);
  p.Play(0.5f);
  EXPECT_EQ(p.share(), 0) << "played again, it starts over";
  p.Advance(0.3f);
  p.Advance(0.3f);
  EXPECT_FALSE(p.playing());
  EXPECT_EQ(p.share(), 1);
  p.Play(0);
  EXPECT_FALSE(p.playing()) << "a run of no length is no run";
}

}  // namespace
