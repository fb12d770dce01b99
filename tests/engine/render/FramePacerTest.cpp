/*
 * Times the frame pacer against the real steady clock, using WaitForSlot to hold a frame back and
 * NextDelta to get the seconds it counts for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/render/FramePacer.h"

using namespace fl;

namespace {

using Clock = std::chrono::steady_clock;

TEST(FramePacerTest, HoldsFramesToTheTargetRateAndReportsRealTime) {
  FramePacer pacer;
  EXPECT_DOUBLE_EQ(pacer.NextDelta(50), 0.02);  // the first frame: one slot
  const Clock::time_point start = Clock::now();
  double total = 0;
  for (int i = 0; i < 10; ++i) {
    pacer.WaitForSlot(50);
    total += pacer.NextDelta(50);
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  // A little under 10 * 0.02 = 0.2 s, leaving room for timing error; the upper bound is loose so
  // that a busy machine still passes.
  EXPECT_GE(elapsed, 0.19);  // ten slots of 20 ms
  EXPECT_LT(elapsed, 0.5);
  EXPECT_NEAR(total, elapsed, 0.02);
}

TEST(FramePacerTest, AStallCountsAtMostATenthOfASecond) {
  FramePacer pacer;
  pacer.NextDelta(60);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_DOUBLE_EQ(pacer.NextDelta(60), 0.1);
  // And the frames after it do not rush to catch up.
  const Clock::time_point start = Clock::now();
  // The first wait may return at once after the stall, so the two together only have to span one
  // slot.
  pacer.WaitForSlot(60);
  pacer.WaitForSlot(60);
  EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 1.0 / 60);
}

TEST(FramePacerTest, AnUnsetTargetMeansSixtyFramesASecond) {
  EXPECT_DOUBLE_EQ(FramePacer::FrameSeconds(-1), 1.0 / 60);
  EXPECT_DOUBLE_EQ(FramePacer::FrameSeconds(30), 1.0 / 30);
}

}  // namespace
