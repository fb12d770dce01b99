// ResetEngineProcess puts back every piece of the engine's process-wide state a run changes, so
// that runs in one process (tests, the simulator's levels, the page started again) never see
// each other's.
#include "engine/host/Host.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/device/Haptics.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/SafeArea.h"

namespace fl {
namespace {

TEST(ProcessResetTest, WhatARunChangedIsPutBackAndTheNewScreenAndSeedTakeOver) {
  ResetEngineProcess({7, 640, 480});
  const int first = Random::Range(0, 1000000);
  // What a run leaves behind.
  Time::timeScale = 0.5f;
  Time::frameCount = 900;
  Time::targetFrameRate = 30;
  Screen::width = 1179;
  Screen::height = 2556;
  SafeArea::insets = {10, 102, 20, 177};
  device::Haptics::LightImpact();
  Random::Range(0, 10);

  ResetEngineProcess({7, 640, 480});
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_EQ(Time::targetFrameRate, -1);
  EXPECT_EQ(Screen::width, 640);
  EXPECT_EQ(Screen::height, 480);
  EXPECT_EQ(SafeArea::insets, ScreenInsets{}) << "the last phone's notch stays";
  EXPECT_EQ(device::Haptics::TotalCount(), 0);
  EXPECT_EQ(Random::Range(0, 1000000), first) << "the same seed draws the same numbers";
}

}  // namespace
}  // namespace fl
