// The animate phase allocates nothing once every animator has started: events, transitions and
// poses all work in what the animators set up on their first frame. This program counts every
// operator new, so it is a program of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/AnimatorSystem.h"
#include "tests/engine/anim/AnimatedBattle.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(AnimatorAllocationTest, TheAnimatePhaseAllocatesNothingInABattle) {
  const char* content = std::getenv("FROSTLINE_CONTENT");
  ASSERT_TRUE(content);
  fl::World world;
  fl::ContentLoader loader(world, content);
  fltest::AnimatedBattle battle(world, loader, 100);
  long before = 0, during = 0;
  fl::PhaseHook open = world.phases().Add(fl::Phase::Animate, fl::PhaseOrder::kFirst,
                                          [&] { before = fltest::AllocationCount(); });
  fl::PhaseHook close = world.phases().Add(fl::Phase::Animate, fl::PhaseOrder::kLast,
                                           [&] { during += fltest::AllocationCount() - before; });
  for (int frame = 0; frame < 3; ++frame)
    world.Step();  // first frames: bindings
  EXPECT_GT(during, 0) << "the first frame binds nodes and events: the counter sees that";
  during = 0;
  fltest::Fighter::events = 0;
  for (int frame = 0; frame < 600; ++frame) {
    battle.Provoke(frame);
    world.Step();
  }
  EXPECT_EQ(world.GetSystem<fl::AnimatorSystem>()->count(), 100u);
  EXPECT_GT(fltest::Fighter::events, 100) << "blows, shots and strikes called their events";
  EXPECT_EQ(during, 0) << "allocations in 600 animate phases";
}

}  // namespace
