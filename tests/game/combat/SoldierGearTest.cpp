// A soldier's gear: pick-ups by layer, bows and the archer's switches, the pulses of UpdateGear.
#include "tests/game/combat/CombatFixture.h"

namespace combattest {
namespace {

using Impact = fl::device::Haptics::Impact;

class SoldierGearTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    soldier = Soldier({40, 0, 0});
    soldier->isActive = true;
    fl::device::Haptics::ResetCounts();
    logLines.clear();
  }
  void Pick(int layer) { Enter(soldier, Touch("Pickup", layer)); }
  SoldierController* soldier = nullptr;
};

struct PickupCase {
  const char* name;
  int GameLayers::*layer;
  int SoldierController::*level;
  fl::Ref<fl::Transform> SoldierController::*holder;
  const char* log;
};
void PrintTo(const PickupCase& c, std::ostream* os) {
  *os << c.name;
}

class SoldierPickupTest : public SoldierGearTest,
                          public ::testing::WithParamInterface<PickupCase> {};

TEST_P(SoldierPickupTest, EachPickUpRaisesTheLevelUntilTheLastVariant) {
  const PickupCase& c = GetParam();
  const int variants = int((soldier->*c.holder)->childCount());
  ASSERT_GE(variants, 2);
  for (int level = 1; level < variants; ++level) {
    Pick(Layers().*c.layer);
    EXPECT_EQ(soldier->*c.level, level);
    EXPECT_EQ(Shown(soldier->*c.holder), std::vector<int>{level}) << "one variant shows";
  }
  EXPECT_EQ(Logged(c.log), variants - 1);
  EXPECT_EQ(Pulses(Impact::Light), variants - 1);

  // At the last variant a pick-up does nothing at all.
  Pick(Layers().*c.layer);
  EXPECT_EQ(soldier->*c.level, variants - 1);
  EXPECT_EQ(Logged(c.log), variants - 1);
  EXPECT_EQ(Pulses(Impact::Light), variants - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Combat, SoldierPickupTest,
    ::testing::Values(PickupCase{"sword", &GameLayers::swordPickup, &SoldierController::swordLvl,
                                 &SoldierController::swordHolder, "haptic4"},
                      PickupCase{"shield", &GameLayers::shieldPickup, &SoldierController::shieldLvl,
                                 &SoldierController::shieldHolder, "haptic5"},
                      PickupCase{"helmet", &GameLayers::helmetPickup, &SoldierController::headLvl,
                                 &SoldierController::headHolder, "haptic6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierGearTest, NoPulseWithTheVibrationSwitchOffButTheLineAllTheSame) {
  SceneController::vibr = 1;
  Pick(Layers().swordPickup);
  EXPECT_EQ(Logged("haptic4"), 1);
  EXPECT_EQ(Pulses(Impact::Light), 0);
}

TEST_F(SoldierGearTest, NothingIsPickedUpWhileNoLevelRuns) {
  SceneController::levelActive = false;
  Pick(Layers().swordPickup);
  Pick(Layers().bowPickup);
  EXPECT_EQ(soldier->swordLvl, 0);
  EXPECT_FALSE(soldier->archer());
}

TEST_F(SoldierGearTest, BowPickUpsShowTheBowOfTheLevelReachedBeforeThemUpToTheLast) {
  ASSERT_EQ(soldier->bowHolder->childCount(), 3u);
  const int expectedShown[] = {0, 1, 2, 2};
  const int expectedLevel[] = {1, 2, 2, 2};
  for (int i = 0; i < 4; ++i) {
    Pick(Layers().bowPickup);
    EXPECT_EQ(Shown(soldier->bowHolder), std::vector<int>{expectedShown[i]}) << "pick-up " << i;
    EXPECT_EQ(soldier->bowLvl, expectedLevel[i]) << "pick-up " << i;
  }
  EXPECT_EQ(Logged("haptic7"), 4) << "the fourth shows bow 2 again, with sound and haptic";
  EXPECT_EQ(Pulses(Impact::Light), 4);
  EXPECT_TRUE(soldier->archer());
  EXPECT_TRUE(Shown(soldier->swordHolder).empty());
  EXPECT_TRUE(Shown(soldier->shieldHolder).empty());
  EXPECT_EQ(Shown(soldier->backHolder), std::vector<int>{0}) << "the quiver";
}

TEST_F(SoldierGearTest, AnArcherIgnoresShieldsAndASwordTurnsItBack) {
  Pick(Layers().bowPickup);
  Frames(40);  // the bow's pulse is over
  Pick(Layers().shieldPickup);
  EXPECT_EQ(soldier->shieldLvl, 0);
  EXPECT_EQ(Logged("haptic5"), 0);
  EXPECT_TRUE(Shown(soldier->shieldHolder).empty());

  const fl::Vector3 shieldRest = soldier->shieldHolder->localScale;
  Pick(Layers().swordPickup);
  EXPECT_FALSE(soldier->archer());
  EXPECT_TRUE(Shown(soldier->bowHolder).empty());
  EXPECT_TRUE(Shown(soldier->backHolder).empty());
  EXPECT_EQ(Shown(soldier->swordHolder), std::vector<int>{1});
  EXPECT_EQ(Shown(soldier->shieldHolder), std::vector<int>{0});
  Frames(8);
  EXPECT_GT(soldier->shieldHolder->localScale.x, shieldRest.x) << "the shield comes back pulsing";
}

TEST_F(SoldierGearTest, AtTheLastShieldAnArcherTurnedSwordsmanShowsItWithoutAPulse) {
  soldier->shieldLvl = int(soldier->shieldHolder->childCount()) - 1;
  Pick(Layers().bowPickup);
  Frames(40);
  const fl::Vector3 shieldRest = soldier->shieldHolder->localScale;
  Pick(Layers().swordPickup);
  EXPECT_EQ(Shown(soldier->shieldHolder), std::vector<int>{soldier->shieldLvl});
  Frames(8);
  EXPECT_EQ(soldier->shieldHolder->localScale, shieldRest);
}

// How far each holder's scale rises above its rest scale.
struct Peaks {
  float sword = 0, shield = 0, helmet = 0;
};

class SoldierUpdateGearTest : public SoldierGearTest {
 protected:
  // The holders' scales before a pulse begins.
  Peaks Rest() const {
    return {soldier->swordHolder->localScale.x, soldier->shieldHolder->localScale.x,
            soldier->headHolder->localScale.x};
  }
  // The peaks over the next `frames` frames; by then every holder must be back at rest.
  Peaks Watch(const Peaks& rest, int frames) {
    Peaks p;
    for (int i = 0; i < frames; ++i) {
      p.sword = std::max(p.sword, soldier->swordHolder->localScale.x - rest.sword);
      p.shield = std::max(p.shield, soldier->shieldHolder->localScale.x - rest.shield);
      p.helmet = std::max(p.helmet, soldier->headHolder->localScale.x - rest.helmet);
      Frames(1);
    }
    EXPECT_EQ(soldier->swordHolder->localScale.x, rest.sword) << "back at rest";
    EXPECT_EQ(soldier->shieldHolder->localScale.x, rest.shield) << "back at rest";
    EXPECT_EQ(soldier->headHolder->localScale.x, rest.helmet) << "back at rest";
    return p;
  }
};

TEST_F(SoldierUpdateGearTest, OnlyThePieceNamedPulsesAndTheUpgradesWaitForIt) {
  soldier->shieldLvl = 2;
  const Peaks rest = Rest();
  soldier->UpdateGear(true, 1);
  EXPECT_TRUE(SoldierController::inAnim);
  EXPECT_EQ(Shown(soldier->shieldHolder), std::vector<int>{2});
  const Peaks p = Watch(rest, 40);
  // 15 frames of growth by 5 x 0.04 x (15 - i) / 15 add 5 x 0.32.
  EXPECT_NEAR(p.shield, 1.6f, 1e-4f);
  EXPECT_EQ(p.sword, 0);
  EXPECT_EQ(p.helmet, 0);
  EXPECT_FALSE(SoldierController::inAnim);
}

TEST_F(SoldierUpdateGearTest, WithoutAnimationNothingPulsesAndAnArcherIsASwordsmanAgain) {
  Pick(Layers().bowPickup);
  Frames(40);
  soldier->swordLvl = 2;
  const Peaks rest = Rest();
  soldier->UpdateGear(false, -1);
  EXPECT_FALSE(SoldierController::inAnim);
  EXPECT_FALSE(soldier->archer());
  EXPECT_EQ(Shown(soldier->swordHolder), std::vector<int>{2});
  EXPECT_TRUE(Shown(soldier->bowHolder).empty());
  const Peaks p = Watch(rest, 40);
  EXPECT_EQ(p.sword + p.shield + p.helmet, 0);
}

TEST_F(SoldierUpdateGearTest, ASecondPickUpMidPulseStillEndsAtTheRestScale) {
  const Peaks rest = Rest();
  Pick(Layers().swordPickup);
  Frames(10);
  Pick(Layers().swordPickup);
  const Peaks p = Watch(rest, 40);
  EXPECT_NEAR(p.sword, 0.96f, 1e-4f) << "the second pulse starts again from the rest scale";
  EXPECT_EQ(soldier->swordLvl, 2);
}

TEST_F(SoldierUpdateGearTest, ASoldierRemovedMidPulseDoesNotHoldTheUpgradesBack) {
  soldier->UpdateGear(true, 0);
  Frames(5);
  ASSERT_TRUE(SoldierController::inAnim);
  fl::Destroy(&soldier->gameObject());
  Frames(1);
  EXPECT_FALSE(SoldierController::inAnim);
}

}  // namespace
}  // namespace combattest
