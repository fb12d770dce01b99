// How a battle meets the rest of the level: the ending starts it, the column's level-end check
// alone ends the level (won once only the leader is left after the end, however the fight
// stands), nothing in the battle ends it, and the battle having begun moves the difficulty.
#include "game/flow/LevelEvents.h"
#include "game/flow/LossWatcher.h"
#include "tests/game/combat/CombatFixture.h"

namespace combattest {
namespace {

class BattleFlowTest : public CombatTest {
 protected:
  // The column has delivered its units: only the leader is left, after the end.
  void ColumnDelivered() {
    crowd->RemoveSoldier(firstUnit, true);
    crowd->startedEnding = true;
    ASSERT_EQ(crowd->soldiers.size(), 1u);
  }
};

enum class Fight { kEnemyStanding, kBossStanding, kSoldiersFallen, kOpponentsFallen, kNone };
struct EarlyEndCase {
  const char* name;
  Fight fight;
};

class BattleEndTest : public BattleFlowTest, public ::testing::WithParamInterface<EarlyEndCase> {};

TEST_P(BattleEndTest, TheColumnDownToItsLeaderWinsAtOnceWhateverTheFight) {
  const Fight fight = GetParam().fight;
  if (fight != Fight::kNone) {
    Opponent* opponent = nullptr;
    if (fight == Fight::kBossStanding)
      opponent = Boss({30, 0, 10});
    else
      opponent = Enemy({30, 0, 10});
    Pin(opponent);
    SoldierController* s = Fighter({30, 0, 0});
    ASSERT_TRUE(Ending::isActive);
    if (fight == Fight::kSoldiersFallen) s->Death();
    if (fight == Fight::kOpponentsFallen) opponent->Death();
    Frames(30);
    EXPECT_TRUE(SceneController::levelActive) << "the column still holds its first unit";
  }
  ColumnDelivered();
  Frames(1);
  EXPECT_EQ(Logged("you won"), 1);
  EXPECT_FALSE(SceneController::levelActive);
  EXPECT_EQ(fl::Time::timeScale, 1) << "the victory ends the speed-up";
  if (fight == Fight::kNone)
    EXPECT_EQ(SceneController::inARowK, 1) << "no battle was fought";
  else
    EXPECT_NEAR(SceneController::inARowK, 1.0609f, 1e-6f) << "a battle began: the win raises it";
  Frames(120);
  EXPECT_EQ(Logged("you won"), 1) << "once";
  EXPECT_EQ(Logged("Loss event"), 0);
}

INSTANTIATE_TEST_SUITE_P(Combat, BattleEndTest,
                         ::testing::Values(EarlyEndCase{"enemyStanding", Fight::kEnemyStanding},
                                           EarlyEndCase{"bossStanding", Fight::kBossStanding},
                                           EarlyEndCase{"soldiersFallen", Fight::kSoldiersFallen},
                                           EarlyEndCase{"opponentsFallen", Fight::kOpponentsFallen},
                                           EarlyEndCase{"noBattle", Fight::kNone}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleFlowTest, ASoldierStillInTheColumnHoldsTheVictoryUntilItLeavesForTheBattle) {
  Pin(Enemy({30, 0, 10}));
  SoldierController* first = Fighter({30, 0, 0});
  SoldierController* coming = Soldier({0, 0, 0});
  crowd->AddSoldier(&coming->gameObject());
  crowd->RemoveSoldier(firstUnit, true);
  crowd->startedEnding = true;
  ASSERT_EQ(crowd->soldiers.size(), 2u) << "the leader and the soldier on its way";
  first->Death();
  Frames(30);
  EXPECT_TRUE(SceneController::levelActive) << "neither won nor lost: a soldier is in the column";
  EXPECT_EQ(Logged("you won"), 0);
  Enter(coming, Zone());
  Frames(1);
  EXPECT_EQ(Logged("you won"), 1);
  EXPECT_FALSE(SceneController::levelActive);
}

// The game's own scene, with its Ending, its loss watcher and its screens.
class ContentBattleTest : public columntest::ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    endedToken = LevelEvents::Listen([this](const LevelResult& r) { ended.push_back(r); });
    BootContentScene();
    Frames(60);  // the cover is gone
    scene->StartLevel();
    ASSERT_TRUE(SceneController::levelActive);
    SceneController::inARowK = 1.2f;
  }
  void TearDown() override {
    LevelEvents::Unlisten(endedToken);
    ColumnTest::TearDown();
  }
  // A soldier of the content that has entered the battle against an enemy of the content.
  SoldierController* Battle(bool pinEnemy) {
    fl::GameObject* enemy = Place("templates/enemy", {30, 0, 10});
    fl::GameObject* soldier = Place("templates/soldier", {30, 0, 0});
    Frames(1);
    if (pinEnemy) enemy->GetComponent<fl::Rigidbody>()->isKinematic = true;
    auto* s = soldier->GetComponent<SoldierController>();
    s->OnTriggerEnter(ColliderOf(Touch("EndingZone", Layers().endingZone)));
    EXPECT_TRUE(Ending::isActive);
    EXPECT_TRUE(enemy->GetComponent<EnemyController>()->isActive);
    return s;
  }
  bool Shown(const fl::Ref<fl::CanvasGroup>& g) const {
    const auto& in = scene->fadeQueues().objsInFadeIn;
    return std::any_of(in.begin(), in.end(), [&g](const auto& x) { return x.get() == g.get(); }) ||
           (g && g->alpha > 0.99f);
  }

  std::vector<LevelResult> ended;
  int endedToken = 0;
};

TEST_F(ContentBattleTest, ALostBattleEndsNothingAndTheColumnDeliveredWinsTheLevel) {
  SoldierController* s = Battle(true);
  s->Death();  // every soldier has fallen while the enemy stands
  Frames(3 * 60);
  EXPECT_TRUE(SceneController::levelActive) << "the battle does not end the level";
  EXPECT_EQ(Logged("Loss event"), 0);

  crowd->RemoveSoldier(firstUnit, true);  // delivered, as into a finish slot
  crowd->BeginEnding();
  Frames(1);
  EXPECT_EQ(Logged("Victory event"), 1);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_TRUE(ended[0].won);
  EXPECT_NEAR(SceneController::inARowK, (1.2f + 0.03f) * 1.03f, 1e-6f);
}

TEST_F(ContentBattleTest, TheContentsLossBeforeTheColumnEmptiesEndsTheLevelInALoss) {
  Battle(true);
  // The column loses its last unit before the end line: the scene's loss watcher ends the level.
  crowd->RemoveSoldier(firstUnit, false);
  Frames(2 * 60);
  EXPECT_EQ(Logged("Loss event"), 1);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_FALSE(ended[0].won);
  // The excess over 1 halves, then 0.1 comes off: the battle had begun.
  EXPECT_NEAR(SceneController::inARowK, 1.0f, 1e-6f);
  EXPECT_NEAR(store.GetFloat("inARowK"), 1.0f, 1e-6f);
  EXPECT_FALSE(scene->lossReason().empty()) << "the binding says why";

  // The column down to its leader after the end is no victory once the level is lost.
  crowd->BeginEnding();
  Frames(60);
  EXPECT_EQ(Logged("you won"), 0);
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(ContentBattleTest, AfterAnEarlyVictoryTheFightGoesOnBehindTheVictoryScreen) {
  SoldierController* s = Battle(false);
  const fl::Ref<SoldierController> soldier = s;
  const int health = s->health;
  crowd->RemoveSoldier(firstUnit, true);
  crowd->BeginEnding();
  Frames(1);
  ASSERT_EQ(Logged("Victory event"), 1);
  Frames(150);
  EXPECT_TRUE(Shown(scene->victoryScreen)) << "2 s after the victory its screen shows";
  Frames(10 * 60);
  EXPECT_TRUE(!soldier || soldier->health < health) << "the enemy fought on";
  EXPECT_EQ(Logged("Victory event"), 1);
  EXPECT_EQ(Logged("Loss event"), 0);
  EXPECT_EQ(ended.size(), 1u) << "the level ended once";
  EXPECT_EQ(fl::Time::timeScale, 1);
}

// The stall on level 12: the column took a soldier in once its front was past the end line and
// put it at that front, past the line; the soldier never crossed it, never left for the battle,
// and the leader carried it on for ever. The end line's zone reaches over everything beyond.
TEST_F(ContentBattleTest, ASoldierTheColumnPutsPastTheEndLineLeavesForTheBattle) {
  const fl::Vector3 leaderAt = leader->transform().position();
  ColumnOf(6);  // its front 4 ahead of the leader
  Place("templates/end_line", {0, 1, leaderAt.z + 2});
  crowd->BeginEnding();
  fl::GameObject* soldier = Place("templates/soldier", {2, 0, leaderAt.z - 10});
  Frames(1);
  crowd->AddSoldier(soldier);
  ASSERT_GT(soldier->transform().position().z, leaderAt.z + 4) << "at the column's front";
  Frames(3);
  EXPECT_FALSE(InColumn(soldier)) << "it left the column";
  EXPECT_TRUE(Contains(crowd->battleSoldiers, soldier)) << "for the battle";
  EXPECT_EQ(soldier->layer, Layers().battleSoldier);
  EXPECT_TRUE(Ending::isActive);
}

}  // namespace
}  // namespace combattest
