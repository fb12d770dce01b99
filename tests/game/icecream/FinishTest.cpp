// The finish: a unit entering a finish slot (18) glides into it and pays the reward for its
// arrival order; one entering the splash zone (16) bursts and pays 20. Both kinds of finish
// count towards the arrival order, and both leave the column alive.
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {
namespace {

class IceCreamFinishTest : public IceCreamFixture {
 protected:
  void SetUp() override {
    IceCreamFixture::SetUp();
    ASSERT_EQ(crowd->reward, 3) << "three units at price 1";
    crowd->startedEnding = true;  // the column has passed the end line: the value is frozen
  }
};

TEST_F(IceCreamFinishTest, RewardsFollowTheArrivalOrderAcrossSlotsAndTheSplashZone) {
  fl::GameObject* slotA = Touch("SlotA", Layers().finishSlot);
  fl::GameObject* splash = Touch("Splash", Layers().finishSplash);
  fl::GameObject* slotB = Touch("SlotB", Layers().finishSlot);
  const int rewards[] = {10, 9, 8};  // the fixture's units' table

  Enter(column[3], slotA);
  EXPECT_EQ(crowd->endedWith, 1);
  EXPECT_EQ(crowd->reward, 3 + rewards[0]);
  Enter(column[2], splash);
  EXPECT_EQ(crowd->endedWith, 2);
  EXPECT_EQ(crowd->reward, 3 + rewards[0] + 20);
  Enter(column[1], slotB);
  EXPECT_EQ(crowd->endedWith, 3);
  EXPECT_EQ(crowd->reward, 3 + rewards[0] + 20 + rewards[2]) << "the third arrival";
  EXPECT_EQ(Pulses(Impact::Medium), 3);
  EXPECT_EQ(crowd->soldiers.size(), 1u);
  for (size_t k = 1; k < 4; ++k) {
    EXPECT_TRUE(UnitOf(column[k]).hasEnded()) << "entry " << k;
    EXPECT_FALSE(UnitOf(column[k]).activated) << "entry " << k;
  }

  Frames(1);
  EXPECT_EQ(Logged("you won"), 1) << "the column has emptied after the ending";
  EXPECT_EQ(crowd->reward, 41) << "kept past the victory";
}

TEST_F(IceCreamFinishTest, AUnitGlidesIntoItsSlotWhichThenTakesNoOther) {
  fl::GameObject* slot = Touch("Slot", Layers().finishSlot);
  slot->transform().localPosition = {40, 0.3f, 30};
  fl::GameObject* u = column[3];
  IceCreamController& unit = UnitOf(u);
  const float startScale = u->transform().localScale.x;

  Enter(u, slot);

  EXPECT_FALSE(ColliderOf(slot).enabled()) << "the slot takes no second unit";
  EXPECT_FALSE(ColliderOf(u).enabled());
  EXPECT_FALSE(InColumn(u));
  EXPECT_FALSE(unit.PS2->gameObject().activeSelf());

  Frames(5);
  EXPECT_LT(u->transform().localScale.x, startScale) << "shrinking on the way";
  Frames(240);
  EXPECT_EQ(u->transform().position(), slot->transform().position());
  EXPECT_TRUE(unit.PS2->gameObject().activeSelf()) << "the burst on arrival";
  EXPECT_NEAR(u->transform().localScale.x, startScale / 1.5f, 0.01f);
}

TEST_F(IceCreamFinishTest, TheSplashZoneHidesTheUnitAndFiresItsBurstWhereItWas) {
  fl::GameObject* u = column[2];
  IceCreamController& unit = UnitOf(u);
  fl::ParticleSystem* burst = unit.PS2.get();
  const fl::Vector3 burstAt = burst->transform().position();
  const float speed = burst->startSpeed;  // the content's

  Enter(u, Touch("Splash", Layers().finishSplash));

  EXPECT_FALSE(u->activeSelf());
  EXPECT_EQ(burst->transform().parent(), nullptr) << "left in the world";
  EXPECT_EQ(burst->transform().position(), burstAt);
  EXPECT_TRUE(burst->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(burst->startSpeed, speed * 1.25f);
  EXPECT_GT(burst->emitted(), 0);
  EXPECT_EQ(crowd->reward, 3 + 20);
  EXPECT_EQ(crowd->endedWith, 1);
  EXPECT_FALSE(InColumn(u));
  EXPECT_EQ(crowd->soldiers.size(), 3u) << "nothing is launched";
  EXPECT_TRUE(UnitOf(column[3]).activated);
}

}  // namespace
}  // namespace columntest
