// Losing a level in the game's scene: the column emptied before the end line, or the leader in
// a fail zone, ends the level through what the scene binds (the scene controller's
// EndLevelLoss), the loss screen says which it was (a hole, the column emptied otherwise, a fail
// zone), and the loss screen's tap replays the level.
#include <functional>

#include "engine/physics/BoxCollider.h"
#include "game/flow/FailZone.h"
#include "game/flow/LossWatcher.h"
#include "game/icecream/IceCreamController.h"
#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

class FlowLossTest : public SceneFixture {
 protected:
  void BootRunning(int level = 3) {
    SaveGame(level);
    BootReady();
    Start();
    Frames(5);
  }
  LossWatcher& watcher() const {
    auto* w = world->FindObjectOfType<LossWatcher>();
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // Every unit of the column lost, as a hole or a hazard would take them, on a stretch where
  // no cone waits to be picked up (the level's own cones are taken off the track).
  void LoseEveryUnit() {
    while (crowd().soldiers.size() > 1)
      crowd().RemoveSoldier(crowd().soldiers.back().get(), false);
    ClearTheTrack();
  }
  // No unit outside the column is left to be picked up.
  void ClearTheTrack() {
    for (const auto& o : world->objects())
      if (auto* unit = o ? o->GetComponent<IceCreamController>() : nullptr;
          unit && !unit->activated)
        fl::Destroy(o.get());
  }
  // The column grows to `units` units, as it would by picking up cones.
  void GrowTo(size_t units) {
    while (crowd().soldiers.size() < units + 1)
      crowd().AddSoldier(fl::Instantiate(*crowd().unitPrefab));
  }
  bool Lost() const { return Logged("Loss event") == 1; }
  // The leader runs into a fail zone of the content placed just ahead of it.
  void RunIntoAFailZone() {
    const fl::Vector3 leader = crowd().soldiers[0]->transform().position();
    fl::Instantiate(loader->Asset("templates/fail_zone"), {leader.x, 1, leader.z + 3},
                    fl::Quaternion(1, 0, 0, 0));
    for (int frame = 0; frame < kFps && !Lost(); ++frame)
      Frames(1);
    ASSERT_TRUE(Lost());
  }
  // What the loss screen says the level was lost to.
  std::string ShownReason() const { return ComponentOf<fl::Text>("LossReason")->text; }
};

TEST_F(FlowLossTest, AColumnLeftWithoutUnitsLosesTheLevelAfterItsGrace) {
  BootRunning();
  LoseEveryUnit();
  const int grace = int(watcher().grace * kFps);
  Frames(grace - 2);
  EXPECT_FALSE(Lost()) << "a unit thrown ahead may still be picked up";
  Frames(4);
  EXPECT_TRUE(Lost());
  EXPECT_FALSE(SceneController::levelActive);
  EXPECT_TRUE(InList(controller().fadeQueues().objsInFadeIn, controller().lossScreen.get()));
  EXPECT_EQ(ComponentOf<fl::Text>("FailText")->text, "TAP TO CONTINUE");
  Frames(3 * kFps);
  EXPECT_EQ(Logged("Loss event"), 1) << "a level is lost once";

  // The tap replays the same level.
  ASSERT_TRUE(fl::ui::Click("LossScreen"));
  ASSERT_GT(FramesUntilReload(), 0);
  Frames(2);
  EXPECT_EQ(SceneController::level, 3);
  EXPECT_EQ(store.GetInt("Level"), 3);
  EXPECT_FALSE(world->FindObjectOfType<LossWatcher>()->fired());
}

TEST_F(FlowLossTest, AUnitPickedUpWithinTheGraceKeepsTheLevelGoing) {
  BootRunning();
  LoseEveryUnit();
  Frames(30);
  fl::GameObject* unit = fl::Instantiate(*crowd().unitPrefab);
  crowd().AddSoldier(unit);
  Frames(30);
  crowd().RemoveSoldier(unit, false);
  Frames(int(watcher().grace * kFps) - 5);
  EXPECT_FALSE(Lost()) << "the grace starts again from the new loss";
  Frames(10);
  EXPECT_TRUE(Lost());
}

TEST_F(FlowLossTest, AColumnThatSoldItsLastUnitRunsOn) {
  BootRunning();
  while (crowd().soldiers.size() > 2)
    crowd().RemoveSoldier(crowd().soldiers.back().get(), false);
  crowd().RemoveSoldier(crowd().soldiers.back().get(), true);  // as a seller takes it
  Frames(3 * kFps);
  EXPECT_FALSE(Lost());
  EXPECT_TRUE(SceneController::levelActive);
}

TEST_F(FlowLossTest, AnEmptyColumnIsNoLossOnceTheEndingBeganOrBeforeTheStart) {
  SaveGame(3);
  BootReady();
  LoseEveryUnit();
  Frames(3 * kFps);
  EXPECT_FALSE(Lost()) << "not started";

  BootRunning();
  crowd().startedEnding = true;
  LoseEveryUnit();
  Frames(3 * kFps);
  EXPECT_FALSE(Lost());
  EXPECT_EQ(Logged("Victory event"), 1) << "an empty column after the end line is the win";
}

TEST_F(FlowLossTest, TheLeaderRunningIntoAFailZoneLosesAtOnceAndUnitsPassingDoNot) {
  BootRunning();
  fl::GameObject& zoneTemplate = loader->Asset("templates/fail_zone");
  const fl::Vector3 leader = crowd().soldiers[0]->transform().position();
  // The units ahead of the leader pass through it first: they are not the zone's business.
  fl::GameObject* zone =
      fl::Instantiate(zoneTemplate, {leader.x, 1, leader.z + 3}, fl::Quaternion(1, 0, 0, 0));
  auto* rule = zone->GetComponent<FailZone>();
  ASSERT_NE(rule, nullptr);
  fl::Collider* unitCollider = crowd().soldiers[1]->GetComponent<fl::Collider>();
  ASSERT_NE(unitCollider, nullptr);
  rule->OnTriggerEnter(*unitCollider);
  EXPECT_FALSE(Lost());

  // The leader runs on at its speed and reaches the zone within a second.
  for (int frame = 0; frame < kFps && !Lost(); ++frame)
    Frames(1);
  EXPECT_TRUE(Lost());
  EXPECT_TRUE(InList(controller().fadeQueues().objsInFadeIn, controller().lossScreen.get()));
}

TEST_F(FlowLossTest, EachWayOfLosingSaysWhyOnTheLossScreen) {
  BootRunning();
  EXPECT_EQ(ShownReason(), "") << "nothing before a loss";
  LoseEveryUnit();
  Frames(2 * kFps);
  ASSERT_TRUE(Lost());
  const std::string empty = controller().lossReason();
  EXPECT_FALSE(empty.empty()) << "the scene's binding passes a reason";
  EXPECT_EQ(ShownReason(), empty);

  logLines.clear();
  BootRunning();
  RunIntoAFailZone();
  const std::string failZone = controller().lossReason();
  EXPECT_FALSE(failZone.empty());
  EXPECT_NE(failZone, empty) << "a fail zone is another reason";
  EXPECT_EQ(ShownReason(), failZone);

  // A fail zone the content binds nothing to loses as an empty column does.
  logLines.clear();
  BootRunning();
  world->FindObjectOfType<LossWatcher>()->onFailZone.clear();
  RunIntoAFailZone();
  EXPECT_EQ(controller().lossReason(), empty);
}

// What the column runs into just ahead of its front unit, on a track cleared of waiting cones,
// and what the loss screen then says the level was lost to.
struct LossCause {
  const char* name;
  const char* obstacle;
  const char* shown;
  friend void PrintTo(const LossCause& c, std::ostream* os) { *os << c.name; }
};

class FlowLossCauseTest : public FlowLossTest, public ::testing::WithParamInterface<LossCause> {};

TEST_P(FlowLossCauseTest, TheLossScreenSaysWhatTheColumnRanInto) {
  BootRunning();
  ClearTheTrack();
  GrowTo(3);
  const fl::Vector3 front = crowd().soldiers.back()->transform().position();
  fl::Instantiate(loader->Asset(GetParam().obstacle), {front.x, 0, front.z + 2},
                  fl::Quaternion(1, 0, 0, 0));
  for (int frame = 0; frame < 6 * kFps && !Lost(); ++frame)
    Frames(1);
  ASSERT_TRUE(Lost()) << GetParam().name;
  EXPECT_EQ(ShownReason(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FlowLossCauseTest,
    ::testing::Values(LossCause{"hole", "templates/hole", "THE COLUMN FELL INTO A HOLE"},
                      LossCause{"hazard", "templates/hazard", "THE COLUMN IS EMPTY"},
                      LossCause{"trap", "templates/trap", "THE COLUMN IS EMPTY"},
                      LossCause{"fail_zone", "templates/fail_zone", "YOU RAN INTO A STOP SIGN"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowLossTest, OnlyTheLossThatLeftTheColumnEmptySaysWhy) {
  const std::string hole = "THE COLUMN FELL INTO A HOLE", empty = "THE COLUMN IS EMPTY";
  auto fall = [this](size_t entry) {
    crowd().soldiers.at(entry)->GetComponent<IceCreamController>()->Fall();
  };
  auto loseAllButOne = [this] {
    while (crowd().soldiers.size() > 2)
      crowd().RemoveSoldier(crowd().soldiers.back().get(), false);
  };
  const struct {
    const char* story;
    std::function<void()> lose;
    std::string shown;
  } cases[] = {
      {"the front unit falls, the rest are killed",
       [&] {
         fall(crowd().soldiers.size() - 1);
         LoseEveryUnit();
       },
       empty},
      {"the rest are killed, the last one falls",
       [&] {
         loseAllButOne();
         fall(1);
       },
       hole},
      {"the last one falls, a new one joins and is killed",
       [&] {
         loseAllButOne();
         fall(1);
         Frames(10);
         fl::GameObject* unit = fl::Instantiate(*crowd().unitPrefab);
         crowd().AddSoldier(unit);
         Frames(10);
         crowd().RemoveSoldier(unit, false);
       },
       empty},
      {"the last one falls into a hole that has no reason bound",
       [&] {
         world->FindObjectOfType<LossWatcher>()->onHole.clear();
         loseAllButOne();
         fall(1);
       },
       empty},
  };
  for (const auto& c : cases) {
    logLines.clear();
    BootRunning();
    GrowTo(3);
    c.lose();
    LoseEveryUnit();
    Frames(2 * kFps);
    ASSERT_TRUE(Lost()) << c.story;
    EXPECT_EQ(ShownReason(), c.shown) << c.story;
  }
}

TEST_F(FlowLossTest, ALossCalledWithoutAReasonSaysNone) {
  BootRunning();
  controller().EndLevelLoss();
  ASSERT_TRUE(Lost());
  EXPECT_EQ(controller().lossReason(), "");
  EXPECT_EQ(ShownReason(), "");
}

TEST_F(FlowLossTest, ALossAfterTheBattleBeganLowersTheDifficulty) {
  const struct { float before, after; } cases[] = {{1.12f, 0.96f}, {1.0f, 0.9f}, {0.4f, 0.4f}};
  for (const auto& c : cases) {
    SaveGame(3, 0, {0, 0, 0}, c.before);
    BootReady();
    Start();
    Ending::isActive = true;  // the final battle began in this scene
    LoseEveryUnit();
    Frames(2 * kFps);
    ASSERT_FALSE(SceneController::levelActive);
    EXPECT_NEAR(SceneController::inARowK, c.after, 1e-5f) << c.before;
    EXPECT_NEAR(store.GetFloat("inARowK"), c.after, 1e-5f) << c.before;
  }
}

}  // namespace
}  // namespace flowtest
