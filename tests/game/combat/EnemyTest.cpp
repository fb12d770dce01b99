// The enemy unit: gear, health and damage drawn from the level and the difficulty, the target
// search, blows counted in frames, falling off, and its real-time pace under taps.
#include "tests/game/combat/CombatFixture.h"

namespace combattest {
namespace {

class EnemyTest : public CombatTest {
 protected:
  static int ShownOf(const fl::Ref<fl::Transform>& holder) {
    const std::vector<int> shown = Shown(holder);
    EXPECT_EQ(shown.size(), 1u) << "one variant shows";
    return shown.empty() ? -1 : shown[0];
  }
};

TEST_F(EnemyTest, ALevelOneEnemyHasTheFirstGear100HealthAnd10Damage) {
  SceneController::level = 1;
  EnemyController* e = Enemy({30, 0, 0});
  EXPECT_EQ(ShownOf(e->arm), 0);
  EXPECT_EQ(ShownOf(e->head), 0);
  EXPECT_EQ(ShownOf(e->shield), 0);
  EXPECT_EQ(e->weapon, &e->arm->GetChild(0)->gameObject());
  EXPECT_EQ(e->health, 100);
  EXPECT_EQ(e->damage, 10);
  EXPECT_FALSE(Body(e).isKinematic);
  EXPECT_FALSE(e->isActive) << "it waits for the battle";
}

TEST_F(EnemyTest, GearComesFromTheFirstLevelOverThreeVariantsAndDamageFollowsTheDifficulty) {
  SceneController::level = 7;  // up to three variants of each piece
  SceneController::inARowK = 1.5f;
  const int damageOfWeapon[] = {15, 22, 30};  // 1.5 x 15 = 22.5 goes to the even 22
  std::set<int> weapons, healths;
  for (int i = 0; i < 30; ++i) {
    EnemyController* e = Enemy({30 + 3.0f * float(i), 0, 0});
    const int w = ShownOf(e->arm), h = ShownOf(e->head), s = ShownOf(e->shield);
    ASSERT_GE(w, 0);
    ASSERT_LT(w, 3);
    ASSERT_LT(h, 3);
    ASSERT_LT(s, 3);
    EXPECT_EQ(e->health, 100 + 5 * (s + h));
    EXPECT_EQ(e->damage, damageOfWeapon[w]);
    weapons.insert(w);
    healths.insert(e->health);
  }
  EXPECT_EQ(weapons, (std::set<int>{0, 1, 2})) << "every allowed weapon comes up";
  EXPECT_EQ(*healths.begin(), 100);
}

TEST_F(EnemyTest, ItChasesTheNearestSoldierStandingInTheBand) {
  SoldierController* raised = Fighter({30, 0, 2});
  SoldierController* down = Fighter({30, 0, 3});
  SoldierController* far = Fighter({30, 0, 5});
  SoldierController* near = Fighter({30, 0, 8});
  for (SoldierController* s : {raised, down, far, near})
    Pin(s);
  raised->transform().SetPosition({30, 1.5f, 2});  // up on a raised part
  down->gameObject().layer = Layers().knockedDown;
  EnemyController* e = Enemy({30, 0, 12});
  e->Activate();
  EXPECT_TRUE(e->isActive);
  EXPECT_EQ(e->target, &near->gameObject());
  EXPECT_EQ(Logged(e->gameObject().name + " " + near->gameObject().name), 1);
  Frames(30);
  EXPECT_LT(e->transform().position().z, 12) << "running at it";
  EXPECT_GT(glm::dot(e->transform().forward(), Vector3(0, 0, -1)), 0.9f) << "facing it";
}

TEST_F(EnemyTest, WithNoSoldierToChooseItIdles) {
  EnemyController* e = Enemy({30, 0, 0});
  e->Activate();
  EXPECT_EQ(e->target, nullptr);
  EXPECT_EQ(Logged(e->gameObject().name + " "), 1);
  Frames(1);
  EXPECT_EQ(State(e), "Idle");
}

TEST_F(EnemyTest, ItKillsA110HealthSoldierWithDamage30OnTheFourthBlowAfterThreeTimes45Frames) {
  SoldierController* s = Fighter({30, 0, 0}, 0, 1, 1);
  ASSERT_EQ(s->health, 110);
  Pin(s);
  EnemyController* e = Enemy({30, 0, 0.85f});
  e->damage = 30;
  e->health = 100000;
  e->Activate();
  const fl::Ref<fl::GameObject> soldier = &s->gameObject();
  int firstBlow = -1, deathAt = -1;
  for (int i = 0; i < 300 && deathAt < 0; ++i) {
    Frames(1);
    if (firstBlow < 0 && e->isFighting) firstBlow = frame();
    if (!soldier || soldier->layer == Layers().dead) deathAt = frame();
  }
  ASSERT_GT(firstBlow, 0);
  EXPECT_EQ(deathAt - firstBlow, 3 * EnemyController::kBlowFrames);
  EXPECT_EQ(Triggered(e, "Attack").size(), 4u);
  EXPECT_FALSE(e->isFighting);
  EXPECT_EQ(e->target, nullptr) << "no soldier is left to search for";
}

TEST_F(EnemyTest, WhenItsTargetDiesItTurnsToTheNearestRemainingSoldierAtOnce) {
  SoldierController* victim = Fighter({30, 0, 0});
  SoldierController* next = Fighter({33, 0, 0});
  Pin(victim);
  Pin(next);
  EnemyController* e = Enemy({30, 0, 0.85f});
  e->damage = 500;
  e->Activate();
  Frames(2);
  EXPECT_EQ(e->target, &next->gameObject());
  EXPECT_EQ(Triggered(e, "Run").back(), frame() - 1) << "the search ran in the frame of the kill";
}

TEST_F(EnemyTest, ItKeepsFightingItsTargetWhileValidAndDropsOneKnockedDown) {
  SoldierController* s = Fighter({30, 0, 0});
  Pin(s);
  s->health = 100000;
  EnemyController* e = Enemy({30, 0, 0.85f});
  e->Activate();
  Frames(2);
  ASSERT_TRUE(e->isFighting);
  Pin(Fighter({30.5f, 0, 0.4f}));  // nearer, but the current target is still valid
  Frames(70);
  EXPECT_EQ(e->target, &s->gameObject());
  s->gameObject().layer = Layers().knockedDown;
  e->FinishedAttack();
  EXPECT_NE(e->target, &s->gameObject());
}

TEST_F(EnemyTest, ASoldierAlreadyInReachIsEngagedWhereItStands) {
  SoldierController* s = Fighter({30, 0, 0});
  Pin(s);
  EnemyController* e = Enemy({30, 0, 0.9f});
  Frames(3);  // the contact happens while the enemy still waits
  ASSERT_FALSE(e->isFighting);
  e->Activate();
  Frames(1);
  EXPECT_TRUE(e->isFighting);
  EXPECT_TRUE(Body(e).isKinematic);
  EXPECT_EQ(Triggered(e, "Attack").size(), 1u);
}

TEST_F(EnemyTest, AFinishSlotOnTheSoldiersLayerIsNoTarget) {
  EnemyController* e = Enemy({30, 0, 0});
  e->Activate();
  e->OnTriggerEnter(ColliderOf(Touch("Slot", Layers().finishSlot)));
  EXPECT_FALSE(e->isFighting);
  EXPECT_EQ(e->target, nullptr);
}

TEST_F(EnemyTest, AnEnemyBelowTheTrackLeavesTheBattleAndGoesASecondLater) {
  EnemyController* e = Enemy({30, 0, 0});
  e->Activate();
  const fl::Ref<fl::GameObject> self = &e->gameObject();
  e->transform().SetPosition({30, -1.5f, 0});
  Frames(1);
  EXPECT_FALSE(e->isActive);
  Frames(58);
  EXPECT_NE(self, nullptr);
  Frames(3);
  EXPECT_EQ(self, nullptr);
}

TEST_F(EnemyTest, UnderTapsItsAnimationsSlowToRealTimeAndItsBlowsStay45FramesApart) {
  SoldierController* s = Fighter({30, 0, 0});
  Pin(s);
  s->health = 100000;
  EnemyController* e = Enemy({30, 0, 0.85f});
  e->health = 100000;
  e->Activate();
  KeepTapping(20);
  Frames(300);
  ASSERT_NEAR(fl::Time::timeScale, 2, 1e-3f);
  EXPECT_NEAR(e->animator()->speed, 1 / 2.01f, 1e-4f);
  const std::vector<int> gaps = Gaps(Triggered(e, "Attack"));
  ASSERT_GE(gaps.size(), 5u);
  for (int gap : gaps)
    EXPECT_EQ(gap, EnemyController::kBlowFrames);
}

TEST_F(EnemyTest, DeathBreaksItApartAndRemovesIt) {
  EnemyController* e = Enemy({30, 0, 0});
  const fl::Ref<fl::GameObject> self = &e->gameObject();
  const fl::Ref<fl::GameObject> weapon = e->weapon;
  e->Death();
  EXPECT_EQ(self->layer, Layers().dead);
  Frames(1);
  EXPECT_EQ(self, nullptr);
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->transform().parent(), nullptr);
  EXPECT_NE(weapon->GetComponent<fl::Rigidbody>(), nullptr);
}

TEST_F(EnemyTest, ABlowAtAnOpponentAlreadyDeadKillsNothingAndItsDeathDoesNotRunAgain) {
  Opponent* kinds[] = {Enemy({30, 0, 0}), Boss({40, 0, 0})};
  for (Opponent* o : kinds) {
    const int layer = o->gameObject().layer;
    ASSERT_TRUE(o->Hit(o->health));
    ASSERT_EQ(o->health, 0);
    // Its death moved it to the dead layer; put back, it shows whether a death runs again.
    o->gameObject().layer = layer;
    EXPECT_FALSE(o->Hit(10)) << o->Type().name;
    EXPECT_EQ(o->health, 0);
    EXPECT_EQ(o->gameObject().layer, layer);
  }
}

}  // namespace
}  // namespace combattest
