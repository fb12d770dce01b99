// How a battle meets the rest of the level: the ending starts it, the column's leader stops and
// the camera frames it, the level-end check waits for it, and its outcome moves the difficulty.
#include "engine/core/Camera.h"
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

TEST_F(BattleFlowTest, TheLevelIsWonOnlyOnceTheLastOpponentHasFallen) {
  EnemyController* enemy = Enemy({30, 0, 10});
  Pin(enemy);
  Fighter({30, 0, 0});
  ColumnDelivered();
  Frames(120);
  EXPECT_TRUE(SceneController::levelActive) << "the battle holds the victory back";
  EXPECT_EQ(Logged("you won"), 0);
  enemy->Death();
  Frames(2);
  EXPECT_EQ(Logged("you won"), 1);
  EXPECT_FALSE(SceneController::levelActive);
  EXPECT_NEAR(SceneController::inARowK, 1.0609f, 1e-6f) << "a won battle raises the difficulty";
  EXPECT_EQ(fl::Time::timeScale, 1) << "the victory ends the speed-up";
}

TEST_F(BattleFlowTest, ALevelWithoutABattleOrWithoutOpponentsEndsAsBefore) {
  ColumnDelivered();
  Frames(2);
  EXPECT_EQ(Logged("you won"), 1);
  EXPECT_EQ(SceneController::inARowK, 1) << "no battle was fought";
}

TEST_F(BattleFlowTest, SoldiersStillOnTheirWayKeepTheBattleUndecided) {
  EnemyController* enemy = Enemy({30, 0, 10});
  Pin(enemy);
  SoldierController* first = Fighter({30, 0, 0});
  SoldierController* coming = Soldier({0, 0, 0});
  crowd->AddSoldier(&coming->gameObject());
  crowd->RemoveSoldier(firstUnit, true);
  crowd->startedEnding = true;
  first->Death();
  Frames(5);
  EXPECT_TRUE(SceneController::levelActive) << "not lost while a soldier is still in the column";
  EXPECT_EQ(Logged("you won"), 0);
}

TEST_F(BattleFlowTest, WithOnlyTheLeaderLeftItStopsAndTheCameraFramesTheBattle) {
  fl::GameObject* cam = world->CreateObject("Camera");
  cam->AddComponent<fl::Camera>();
  EnemyController* enemy = Enemy({3, 0, 30});
  Pin(enemy);
  SoldierController* a = Fighter({1, 0, 25});
  SoldierController* b = Fighter({3, 0, 25});
  Pin(a);
  Pin(b);
  ColumnDelivered();
  const Vector3 leader = crowd->soldiers[0]->transform().position();
  Frames(120);
  EXPECT_EQ(crowd->soldiers[0]->transform().position(), leader) << "the leader stopped";
  const Vector3 centre = (a->transform().position() + b->transform().position()) * 0.5f;
  EXPECT_NEAR(glm::distance(cam->transform().position(), centre + Vector3(0, 7.5f, -8)), 0, 1e-2f);
}

// The game's own scene: its Ending calls the loss when the battle is lost.
class ContentBattleTest : public columntest::ColumnTest {};

TEST_F(ContentBattleTest, ABattleLostEndsTheLevelInALossThatLowersTheDifficulty) {
  BootContentScene();
  Frames(60);  // the cover is gone
  scene->StartLevel();
  ASSERT_TRUE(SceneController::levelActive);
  SceneController::inARowK = 1.2f;
  fl::GameObject* enemy = Place("templates/enemy", {30, 0, 10});
  fl::GameObject* soldier = Place("templates/soldier", {30, 0, 0});
  Frames(1);
  auto* s = soldier->GetComponent<SoldierController>();
  s->OnTriggerEnter(ColliderOf(Touch("EndingZone", Layers().endingZone)));
  ASSERT_TRUE(Ending::isActive);
  ASSERT_TRUE(enemy->GetComponent<EnemyController>()->isActive);
  crowd->RemoveSoldier(firstUnit, true);
  Frames(5);
  EXPECT_TRUE(SceneController::levelActive);

  s->Death();
  Frames(2);
  EXPECT_EQ(Logged("Loss event"), 1);
  EXPECT_FALSE(SceneController::levelActive);
  // The excess over 1 halves, then 0.1 comes off.
  EXPECT_NEAR(SceneController::inARowK, 1.0f, 1e-6f);
  EXPECT_NEAR(store.GetFloat("inARowK"), 1.0f, 1e-6f);
  Frames(30);
  EXPECT_EQ(Logged("Loss event"), 1) << "once";
  EXPECT_EQ(Logged("you won"), 0);
}

}  // namespace
}  // namespace combattest
