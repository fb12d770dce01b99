// The boss: waking with the battle, its target search, strikes every 150 frames live for 0.35 s,
// its health bar, and its death; and the Ending that starts the battle.
#include "engine/ui/Image.h"
#include "tests/game/combat/CombatFixture.h"

namespace combattest {
namespace {

class BossTest : public CombatTest {
 protected:
  float BarFill(BossController* b) {
    return b->bar->GetChild(0)->gameObject().GetComponent<fl::Image>()->fillAmount;
  }
};

TEST_F(BossTest, AtStartUpItStandsAloneWithItsHealthAsItsMaximum) {
  fl::GameObject* holder = world->CreateObject("BossHolder");
  fl::GameObject* o = Place("templates/boss", {30, 0, 0}, &holder->transform());
  o->GetComponent<BossController>()->health = 450;
  Frames(1);
  auto* b = o->GetComponent<BossController>();
  EXPECT_EQ(o->transform().parent(), nullptr);
  EXPECT_EQ(b->maxHealth, 450);
  EXPECT_FALSE(b->isActive);
  EXPECT_EQ(b->weapon->layer, Layers().weaponAtRest);
}

TEST_F(BossTest, AStartedBattleWakesTheBossAlone) {
  EnemyController* guard = Enemy({34, 0, 10});
  BossController* b = Boss({30, 0, 10});
  Fighter({30, 0, 0});
  EXPECT_TRUE(Ending::isActive);
  EXPECT_TRUE(b->isActive);
  EXPECT_FALSE(guard->isActive) << "with a boss the enemies stay dormant";
}

TEST_F(BossTest, ThreeHundredHealthFallsToFifteenBlowsOfTwentyAndTheBarFollows) {
  // The battle began before the boss came: it never wakes, and never strikes back.
  SoldierController* s = Fighter({30, 0, 0}, /*sword=*/2);
  ASSERT_EQ(s->damage, 20);
  BossController* b = Boss({30, 0, 0.86f});
  Pin(b);
  Frames(2);
  ASSERT_EQ(b->health, 280) << "the first blow lands as the soldier engages";
  EXPECT_NEAR(BarFill(b), 280.0f / 300.0f, 1e-6f);
  fl::GameObject& body = b->gameObject();
  const fl::Ref<BossController> alive = b;
  for (int i = 0; i < 2000 && alive; ++i)
    Frames(1);
  EXPECT_EQ(body.layer, Layers().dead);
  EXPECT_EQ(Triggered(s, "Attack").size(), 15u);
}

TEST_F(BossTest, EngagedItStrikesEvery150Frames) {
  BossController* b = Boss({30, 0, 1.2f});
  b->weapon->GetComponent<fl::Collider>()->SetEnabled(false);  // its strikes hit nobody
  SoldierController* s = Fighter({30, 0, 0});
  Pin(s);
  b->health = 1000000;
  Frames(700);
  ASSERT_TRUE(b->isFighting);
  const std::vector<int> strikes = Triggered(b, "Attack");
  ASSERT_GE(strikes.size(), 4u);
  for (int gap : Gaps(strikes))
    EXPECT_EQ(gap, BossController::kStrikeFrames);
}

TEST_F(BossTest, TheWeaponIsLiveFor0Point35SecondsOfGameTimeFromTheStrike) {
  BossController* b = Boss({30, 0, 0});
  for (float timeScale : {1.0f, 2.0f}) {
    fl::Time::timeScale = timeScale;
    b->Attack();
    EXPECT_EQ(b->weapon->layer, Layers().bossStrike);
    int live = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      live += b->weapon->layer == Layers().bossStrike ? 1 : 0;
    }
    EXPECT_NEAR(float(live), 0.35f * 60 / timeScale, 1.01f) << "time scale " << timeScale;
    EXPECT_EQ(b->weapon->layer, Layers().weaponAtRest);
  }
}

TEST_F(BossTest, AStrikeKnocksDownTheSoldierInFrontOfIt) {
  Ground({30, 0, 0}, {40, 0.2f, 40});
  BossController* b = Boss({30, 0, 1.1f});
  Pin(b);
  SoldierController* s = Fighter({30, 0, 0});
  Pin(s);
  Frames(2);  // a physics step (one every other frame) sees it in the battle, the weapon at rest
  ASSERT_EQ(b->target, &s->gameObject());
  Body(s).isKinematic = false;
  b->Attack();  // the animation's strike: the weapon's volume, in front of it, turns live
  Frames(2);
  EXPECT_EQ(s->health, 10);
  EXPECT_EQ(s->gameObject().layer, Layers().knockedDown);
}

TEST_F(BossTest, AKnockedDownTargetIsDroppedAfterTheStrikeAndIdleWhenNoneStands) {
  BossController* b = Boss({30, 0, 1.2f});
  SoldierController* s = Fighter({30, 0, 0});
  Pin(s);
  Frames(1);
  ASSERT_EQ(b->target, &s->gameObject());
  s->gameObject().layer = Layers().knockedDown;
  b->FinishedAttack();
  EXPECT_EQ(b->target, nullptr);
  EXPECT_FALSE(b->isFighting);
  Frames(1);
  EXPECT_EQ(State(b), "Idle");
  SoldierController* other = Fighter({36, 0, 0});
  Pin(other);
  b->FinishedAttack();
  EXPECT_EQ(b->target, &other->gameObject()) << "the one standing, not the one lying";
}

TEST_F(BossTest, ATargetMovedOffIsChasedAgainAfterTheStrike) {
  BossController* b = Boss({30, 0, 1.2f});
  SoldierController* s = Fighter({30, 0, 0});
  Pin(s);
  Frames(2);
  ASSERT_TRUE(b->isFighting);
  s->transform().SetPosition({30, 0, -3});
  b->FinishedAttack();
  EXPECT_FALSE(b->isFighting);
  EXPECT_FALSE(Body(b).isKinematic);
  EXPECT_EQ(b->target, &s->gameObject());
  EXPECT_EQ(Triggered(b, "Run").size(), 1u);
}

TEST_F(BossTest, DeathLeavesTheBodyPlayingAndTheSceneWithoutABoss) {
  BossController* b = Boss({30, 0, 5});
  fl::GameObject& body = b->gameObject();
  SoldierController* s = Fighter({30, 0, 0});
  ASSERT_EQ(s->target, &body);
  b->Death();
  EXPECT_EQ(body.layer, Layers().dead);
  EXPECT_TRUE(Body(b).isKinematic);
  std::vector<fl::Collider*> shapes;
  body.GetComponents(shapes);
  for (fl::Collider* c : shapes)
    EXPECT_FALSE(c->enabled());
  Frames(1);
  EXPECT_EQ(body.GetComponent<BossController>(), nullptr);
  EXPECT_EQ(State(body.GetComponent<fl::Animator>()), "Death");
  EXPECT_EQ(body.GetComponent<fl::Animator>()->speed, 1);
  Frames(2);
  EXPECT_EQ(s->target, nullptr) << "no boss and no enemy: nothing to fight";
  EXPECT_EQ(Logged("Warning"), 0);
}

}  // namespace
}  // namespace combattest
