/*
 * Starts coroutines on a behaviour and steps the world to see in which frame they continue, end or
 * get dropped. The coroutines push Time::frameCount around their waits and negative markers where
 * a position matters more than a time. The fixture sets ten frames a second, so a step counts as
 * 0.1 s and a wait can be checked as a number of steps.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/TestTypes.h"

using namespace fl;

namespace {

class Runner : public Behaviour {
  FL_TYPE(Runner, Behaviour)
 public:
  std::vector<int> frames;  // frame numbers at which the routine got past each wait

  Routine WaitSeconds(float s, bool real) {
    frames.push_back(Time::frameCount);
    if (real)
      co_await RealSeconds(s);
    else
      co_await Seconds(s);
    frames.push_back(Time::frameCount);
  }
  // Logs -1 during StartCoroutine and the frame number after the wait; Outer's -2 follows in that
  // same step, giving -1, 1, -2.
  Routine Inner() {
    frames.push_back(-1);
    co_await NextFrame();
    frames.push_back(Time::frameCount);
  }
  Routine Outer() {
    co_await Inner();
    frames.push_back(-2);
  }
  Routine Forever() {
    while (true) {
      frames.push_back(Time::frameCount);
      co_await NextFrame();
    }
  }
  // Nothing here waits for a frame, so the whole chain finishes inside StartCoroutine. With a
  // depth of 100000, resuming by nested calls would use stack for each level.
  Routine Immediate(int depth) {
    if (depth > 0) co_await Immediate(depth - 1);
  }
};
FL_DEFINE_TYPE(Runner)

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::targetFrameRate = 10; }
  World world;
  // Must stay below world, because members are initialised in order and this one creates its
  // object there.
  Runner* runner = world.CreateObject("R")->AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndSubRoutineHandsBack) {
  runner->StartCoroutine(runner->Outer());
  EXPECT_EQ(runner->frames, (std::vector<int>{-1}));
  world.Step();
  EXPECT_EQ(runner->frames, (std::vector<int>{-1, 1, -2}));
}

struct TimingCase {
  float scale;
  bool real;
  float seconds;
  // Counted from a start in frame 1: one second at scale 1 is ten steps, so frame 11; at scale 2
  // it is five, so frame 6. A wait of zero still gives up the current frame and resumes in frame
  // 2.
  int resumeFrame;  // -1: never within 40 frames
};

class RoutineTiming : public RoutineTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(RoutineTiming, ResumesOnFirstFrameAfterTheWait) {
  const TimingCase c = GetParam();
  Time::timeScale = c.scale;
  world.Step();  // frame 1: the routine starts here
  runner->StartCoroutine(runner->WaitSeconds(c.seconds, c.real));
  for (int i = 0; i < 40; ++i)
    world.Step();
  // At scale 0 scaled time stands still, so the entry made before the wait stays the last one.
  if (c.resumeFrame < 0) {
    EXPECT_EQ(runner->frames, (std::vector<int>{1}));
  } else {
    EXPECT_EQ(runner->frames, (std::vector<int>{1, c.resumeFrame}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, RoutineTiming,
    ::testing::Values(TimingCase{1, false, 1.0f, 11}, TimingCase{2, false, 1.0f, 6},
                      TimingCase{0, false, 1.0f, -1}, TimingCase{0, true, 1.0f, 11},
                      TimingCase{2, true, 1.0f, 11}, TimingCase{1, false, 0.0f, 2}),
    [](const ::testing::TestParamInfo<TimingCase>& info) {
      const TimingCase& c = info.param;
      // Test names must be unique, and the casts drop fractions: waits of 1.0 and 1.5 seconds with
      // the same scale and clock would collide.
      return "Scale" + std::to_string(int(c.scale)) + (c.real ? "RealWait" : "ScaledWait") +
             std::to_string(int(c.seconds)) + "s";
    });

TEST_F(RoutineTest, EndsWithItsObjectAndNeverResumes) {
  runner->StartCoroutine(runner->Forever());
  world.Step();
  // Deactivating ends the routine for good, so the frame after reactivation adds no entry.
  runner->gameObject().SetActive(false);
  world.Step();
  runner->gameObject().SetActive(true);
  world.Step();
  EXPECT_EQ(runner->frames, (std::vector<int>{0, 1}));
  EXPECT_EQ(world.routines().Count(), 0u);

  runner->StartCoroutine(runner->Forever());
  // The object goes at the end of the step, so the count is read after it.
  world.Destroy(&runner->gameObject());
  world.Step();
  EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, StopByHandle) {
  RoutineHandle h = runner->StartCoroutine(runner->Forever());
  world.Step();
  runner->StopCoroutine(h);
  world.Step();
  EXPECT_EQ(runner->frames, (std::vector<int>{0, 1}));
  EXPECT_FALSE(world.routines().IsRunning(h));
}

TEST_F(RoutineTest, LongChainsThatFinishAtOnceDoNotGrowTheStack) {
  runner->StartCoroutine(runner->Immediate(100000));
  EXPECT_EQ(world.routines().Count(), 0u);
}

}  // namespace
