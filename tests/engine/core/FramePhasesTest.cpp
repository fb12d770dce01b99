/*
 * Runs hooks through the phases of a frame, some inside whole World steps and some on a bare
 * FramePhases that the test drives with BeginFrame and then Run. A PhaseHook holds its
 * registration, so resetting it or destroying its owner takes the callback out, which is why the
 * tests keep hooks in locals, in a vector or in a system. Callbacks write to journals and counters
 * that they reach by pointer or reference, so those must be alive whenever a phase runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/engine/core/TestTypes.h"

using namespace fl;
using fltest::Recorder;

namespace {

// A subsystem that writes its name into a journal whenever its phase runs.
class Probe final : public WorldSystem {
 public:
  // The callback captures the journal pointer and the phase by value, not the Probe, so it does
  // not depend on where the system lives.
  Probe(World& world, Phase phase, std::vector<std::string>* journal)
      : hook_(world.phases().Add(
            phase, 0, [journal, phase] { journal->push_back(std::string(PhaseName(phase))); })) {}

 private:
  // Ties the callback to the system's lifetime: when the world drops the Probe, this member goes
  // and the phase stops calling it.
  PhaseHook hook_;
};

TEST(FramePhasesTest, PhasesRunInFrameOrderAroundTheWorldsOwnWork) {
  // Hooks and a behaviour write into the behaviour's journal, so one list shows the interleave.
  auto& journal = Recorder::journal;
  journal.clear();
  World world;
  // Keeps the registrations alive; a discarded PhaseHook would take its callback with it.
  std::vector<PhaseHook> hooks;
  // Added in reverse, so only the phase order can put them right.
  for (int p = kPhaseCount - 1; p >= 0; --p)
    hooks.push_back(world.phases().Add(
        Phase(p), 0, [&journal, p] { journal.push_back(std::string(PhaseName(Phase(p)))); }));
  // A negative order runs ahead of the world's own work in the phase and order 0 runs after it,
  // hence "before", "R:Update", "update".
  hooks.push_back(world.phases().Add(Phase::Update, -1, [&] { journal.push_back("before"); }));
  Recorder::nextTag = "R";
  world.CreateObject("O")->AddComponent<Recorder>();
  world.Step();
  // Drops the first frame, which also holds Awake, OnEnable and Start, so a steady frame is
  // compared.
  journal.clear();
  world.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"input", "start", "physics", "contacts", "before",
                                               "R:Update", "update", "routines", "animate",
                                               "R:LateUpdate", "late update", "effects", "pre-draw",
                                               "draw", "end of frame", "destroys", "scene load"}));
}

TEST(FramePhasesTest, EqualOrdersKeepTheOrderTheyWereAddedIn) {
  FramePhases phases;
  std::string seen;
  PhaseHook b = phases.Add(Phase::Effects, 5, [&] { seen += "b"; });
  PhaseHook a = phases.Add(Phase::Effects, -5, [&] { seen += "a"; });
  PhaseHook c = phases.Add(Phase::Effects, 5, [&] { seen += "c"; });
  phases.BeginFrame();
  // The callable passed to Run is the phase's own work. Order -5 comes before it, then the two
  // hooks of order 5 follow as b, c, as they were added.
  phases.Run(Phase::Effects, [&] { seen += "|"; });
  EXPECT_EQ(seen, "a|bc");
}

TEST(FramePhasesTest, ASubsystemAddedMidFrameStartsInTheNextFrame) {
  World world;
  std::vector<std::string> journal;
  int frames = 0;
  PhaseHook adder = world.phases().Add(Phase::Update, 0, [&] {
    if (++frames == 1) world.AddSystem<Probe>(Phase::Draw, &journal);
  });
  world.Step();
  EXPECT_TRUE(journal.empty()) << "the draw phase of the frame it was added in is not its own";
  ASSERT_NE(world.GetSystem<Probe>(), nullptr);
  world.Step();
  EXPECT_EQ(journal, std::vector<std::string>{"draw"});
}

TEST(FramePhasesTest, ASubsystemRemovedMidFrameIsNotCalledAgain) {
  World world;
  std::vector<std::string> journal;
  world.AddSystem<Probe>(Phase::LateUpdate, &journal);
  world.Step();
  ASSERT_EQ(journal.size(), 1u);
  // Removed in Update, before its own phase of the same frame: it must not run then or later.
  PhaseHook remover = world.phases().Add(Phase::Update, 0, [&] { world.RemoveSystem<Probe>(); });
  world.Step();
  // The remover runs again here, so removing a system that is already gone has to be harmless.
  world.Step();
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_EQ(world.GetSystem<Probe>(), nullptr);
}

TEST(FramePhasesTest, AHookRemovedByAnEarlierHookOfTheSamePhaseIsSkipped) {
  FramePhases phases;
  int secondRuns = 0;
  PhaseHook second;
  // The lambda refers to second before it is assigned, which works because it is not called until
  // Run.
  PhaseHook first = phases.Add(Phase::Input, 0, [&] { second.Reset(); });
  second = phases.Add(Phase::Input, 1, [&] { ++secondRuns; });
  phases.BeginFrame();
  EXPECT_TRUE(second.active());
  phases.Run(Phase::Input);
  EXPECT_EQ(secondRuns, 0);
  EXPECT_FALSE(second.active());
}

TEST(FramePhasesTest, AHookMayRemoveItselfWhileItRuns) {
  FramePhases phases;
  int runs = 0;
  // Declared empty first so that the callback can name its own hook.
  PhaseHook self;
  self = phases.Add(Phase::Draw, 0, [&] {
    ++runs;
    self.Reset();
  });
  for (int i = 0; i < 3; ++i) {
    phases.BeginFrame();
    phases.Run(Phase::Draw);
  }
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(phases.Count(Phase::Draw), 0u);
}

TEST(FramePhasesTest, AHookOutlivingItsWorldResetsHarmlessly) {
  PhaseHook hook;
  {
    World world;
    hook = world.phases().Add(Phase::Input, 0, [] {});
    world.Step();
    EXPECT_TRUE(hook.active());
  }
  EXPECT_FALSE(hook.active());
  hook.Reset();
}

TEST(FramePhasesTest, SystemsAreOneOfEachTypeAndGoWithTheirWorld) {
  std::vector<std::string> journal;
  auto world = std::make_unique<World>();
  Probe& first = world->AddSystem<Probe>(Phase::Input, &journal);
  // The type is already present, so the existing system comes back and the Draw argument is
  // ignored; the step then logs "input" alone.
  Probe& again = world->AddSystem<Probe>(Phase::Draw, &journal);
  EXPECT_EQ(&first, &again);
  world->Step();
  EXPECT_EQ(journal, std::vector<std::string>{"input"});
  world.reset();
  EXPECT_EQ(journal.size(), 1u);
}

}  // namespace
