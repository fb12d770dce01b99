#include <gtest/gtest.h>

#include "engine/core/DestroyQueue.h"
#include "engine/core/FrameClock.h"
#include "engine/time/Time.h"

namespace {

struct ClockCase {
  const char* name;
  float timeScale;
  double scaledAfterThree;  // three frames of 0.25 real seconds
};

class FrameClockTest : public ::testing::TestWithParam<ClockCase> {
 protected:
  void TearDown() override { fl::Time::Reset(); }
};

TEST_P(FrameClockTest, ScalesAndPublishes) {
  fl::Time::Reset();
  fl::Time::timeScale = GetParam().timeScale;
  fl::FrameClock clock;
  for (int i = 0; i < 3; ++i)
    clock.Advance(0.25);
  EXPECT_EQ(clock.frame(), 3u);
  EXPECT_DOUBLE_EQ(clock.realSeconds(), 0.75);
  EXPECT_DOUBLE_EQ(clock.scaledSeconds(), GetParam().scaledAfterThree);
  EXPECT_EQ(fl::Time::frameCount, 3);
  EXPECT_FLOAT_EQ(fl::Time::unscaledDeltaTime, 0.25f);
  EXPECT_FLOAT_EQ(fl::Time::deltaTime, float(GetParam().scaledAfterThree / 3));
  EXPECT_FLOAT_EQ(fl::Time::time, float(GetParam().scaledAfterThree));
  EXPECT_FLOAT_EQ(fl::Time::unscaledTime, 0.75f);
  EXPECT_FLOAT_EQ(fl::Time::realtimeSinceStartup, 0.75f);
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameClockTest,
                         ::testing::Values(ClockCase{"real", 1, 0.75},
                                           ClockCase{"slow", 0.5f, 0.375},
                                           ClockCase{"paused", 0, 0},
                                           ClockCase{"backwards_held_at_zero", -2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameClockTest, VirtualFramesFollowTheTargetRate) {
  fl::Time::Reset();
  EXPECT_DOUBLE_EQ(fl::FrameClock::VirtualFrameSeconds(), 1.0 / 60) << "no rate set";
  fl::Time::targetFrameRate = 30;
  EXPECT_DOUBLE_EQ(fl::FrameClock::VirtualFrameSeconds(), 1.0 / 30);
  fl::Time::Reset();
}

TEST(DestroyQueueTest, TakesWhatIsDueInTheOrderAsked) {
  fl::DestroyQueue queue;
  const fl::ObjectId a{1, 1}, b{2, 1}, c{3, 1};
  queue.Add(a, 0.5);
  queue.Add(b, 0.1);
  queue.Add(c, 0.1);
  // Six frames of a sixtieth add up to a hair under 0.1: that is due.
  double now = 0;
  for (int i = 0; i < 6; ++i)
    now += 1.0 / 60;
  ASSERT_LT(now, 0.1);
  EXPECT_EQ(queue.TakeDue(now), (std::vector<fl::ObjectId>{b, c}));
  EXPECT_TRUE(queue.TakeDue(0.4).empty());
  EXPECT_FALSE(queue.empty());
  EXPECT_TRUE(queue.TakeDue(0.49999).empty()) << "slack is for sums of frame times, no more";
  EXPECT_EQ(queue.TakeDue(0.5), (std::vector<fl::ObjectId>{a}));
  EXPECT_TRUE(queue.empty());
}

}  // namespace
