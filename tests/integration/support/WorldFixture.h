#pragma once
// A world for one test, with helpers to run it by frames or by game seconds (60 frames a second,
// the headless clock).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"

namespace Tarvik::Client::Integration::Test {

class WorldFixture : public ::testing::Test {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      world.Step();
  }
  // Steps until game time has reached `seconds` (the frame that reaches it included).
  void RunUntil(double seconds) {
    while (world.routines().scaledClock + 1e-6 < seconds)
      world.Step();
  }

  fl::World world;
};

}  // namespace Tarvik::Client::Integration::Test
