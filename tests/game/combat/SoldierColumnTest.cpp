// A soldier before the battle: running in the column, bridges and their gaps, traps, falling
// off, and idling while no level runs.
#include "tests/game/combat/CombatFixture.h"

namespace combattest {
namespace {

class SoldierColumnTest : public CombatTest {
 protected:
  // A soldier of the template that the running column has taken in.
  SoldierController* Enlist() {
    SoldierController* s = Soldier({0, 0, 0});
    crowd->AddSoldier(&s->gameObject());
    return s;
  }
  // A pit from z0 to z1 under a bridge zone, with floor before and after it (up to floorEnd)
  // and planks (free slots of the content's template) at the given z.
  void Bridge(float z0, float z1, std::initializer_list<float> planks, float floorEnd = 60) {
    Ground({0, 0, (z0 - 20) / 2}, {5, 0.2f, z0 + 20});
    Ground({0, 0, (z1 + floorEnd) / 2}, {5, 0.2f, floorEnd - z1});
    fl::GameObject* zoneObject = world->CreateObject("BridgeZone");
    zoneObject->layer = Layers().bridgeZone;
    zoneObject->transform().localPosition = {0, 1, (z0 + z1) / 2 - 0.25f};
    auto* box = zoneObject->AddComponent<fl::BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 2, z1 - z0 + 0.5f};
    for (float z : planks)
      slots.push_back(Place("templates/bridge_slot", {0, -0.5f, z}));
  }
  std::vector<fl::GameObject*> slots;
};

TEST_F(SoldierColumnTest, ARecruitRunsWithItsFeetOnTheTrack) {
  SoldierController* s = Enlist();
  Frames(3);
  EXPECT_TRUE(s->isActive) << "its animation started it running";
  EXPECT_EQ(State(s), "Run");
  EXPECT_TRUE(InColumn(&s->gameObject()));
  EXPECT_EQ(s->transform().position().y, SoldierController::kFootHeight)
      << "the column placed it at a cone's height";
}

TEST_F(SoldierColumnTest, AWaitingSoldierStartsRunningOnlyOnceTheLevelRuns) {
  SceneController::levelActive = false;
  SoldierController* s = Soldier({30, 0, 0});
  Frames(5);
  EXPECT_FALSE(s->isActive);
  SceneController::levelActive = true;
  Frames(2);
  EXPECT_TRUE(s->isActive);
  EXPECT_EQ(Triggered(s, "Run").size(), 1u);
}

TEST_F(SoldierColumnTest, PlanksTakeSoldiersOneEachAndTheGapBeyondThemTheNext) {
  Bridge(10, 12.4f, {10.4f, 11.2f});
  SoldierController* back = Enlist();
  SoldierController* middle = Enlist();
  SoldierController* front = Enlist();
  const fl::Ref<fl::GameObject> falls = &back->gameObject();
  Frames(3);
  ASSERT_FALSE(back->onBridge());

  Frames(150);  // the column runs past the pit
  EXPECT_EQ(Logged("falling"), 1);
  EXPECT_EQ(falls, nullptr) << "the one over the gap broke apart";
  for (auto [soldier, slot] : {std::pair{front, slots[0]}, std::pair{middle, slots[1]}}) {
    EXPECT_EQ(soldier->gameObject().layer, Layers().lyingSoldier);
    EXPECT_EQ(slot->layer, Layers().takenBridgeSlot);
    EXPECT_FALSE(soldier->isActive);
    EXPECT_FALSE(InColumn(&soldier->gameObject()));
    EXPECT_TRUE(Body(soldier).isKinematic);
    EXPECT_EQ(State(soldier), "Bridge");
    // It lies across the plank, half a unit above the slot and a little ahead of its middle.
    const Vector3 at = soldier->transform().position();
    const Vector3 slotAt = slot->transform().position();
    EXPECT_NEAR(at.y, slotAt.y + 0.5f, 0.02f);
    EXPECT_NEAR(at.z, slotAt.z + 0.3f, 0.02f);
    EXPECT_NEAR(std::abs(at.x - slotAt.x), 0.075f, 0.02f);
    EXPECT_NEAR(std::abs(soldier->transform().forward().x), 1, 0.01f) << "across the track";
  }
}

TEST_F(SoldierColumnTest, ASoldierLyingDownBehindTheFrontStaysInTheBridge) {
  Bridge(10, 11.6f, {10.4f, 11.2f});
  SoldierController* s = Enlist();
  fl::GameObject* ahead = Join("Ahead");  // a unit further along the column than the soldier
  Frames(120);
  ASSERT_EQ(s->gameObject().layer, Layers().lyingSoldier);
  EXPECT_FALSE(s->gameObject().destroyPending()) << "the lost entry is a soldier; it stays";
  EXPECT_FALSE(InColumn(ahead)) << "the units ahead of a lost entry are launched";
  EXPECT_NEAR(crowd->lastLoss().z, 10.4f, 0.6f);
}

TEST_F(SoldierColumnTest, OverTheFloorOrATakenPlankNothingHappens) {
  Bridge(10, 11.6f, {10.4f, 11.2f});
  for (fl::GameObject* slot : slots)
    slot->layer = Layers().takenBridgeSlot;
  SoldierController* s = Enlist();
  Frames(150);
  EXPECT_TRUE(s->onBridge());
  EXPECT_TRUE(InColumn(&s->gameObject()));
  EXPECT_EQ(s->gameObject().layer, Layers().unit);
  EXPECT_EQ(Logged("falling"), 0);
}

// A soldier that once entered a bridge zone keeps looking down for the rest of the level: past
// the bridge, where the floor ends, it falls.
TEST_F(SoldierColumnTest, OnceOverABridgeASoldierFallsWhereverTheFloorEndsLater) {
  Bridge(10, 11.6f, {10.4f, 11.2f}, 16);
  for (fl::GameObject* slot : slots)
    slot->layer = Layers().takenBridgeSlot;
  const fl::Ref<fl::GameObject> soldier = &Enlist()->gameObject();
  for (int i = 0; i < 300 && Logged("falling") == 0; ++i)
    Frames(1);
  EXPECT_EQ(Logged("falling"), 1) << "it ran on over no floor";
  EXPECT_GT(crowd->lastLoss().z, 16) << "it fell beyond the floor's end, not on the bridge";
  Frames(1);
  EXPECT_EQ(soldier, nullptr) << "the fallen soldier broke apart";
}

TEST_F(SoldierColumnTest, ASoldierAlreadyLyingNeverTakesASecondPlank) {
  Bridge(10, 11.6f, {10.4f});
  // Lying over the plank from the start: the bridge zone it stands in arms nothing.
  fl::GameObject* o = Place("templates/soldier", {0, 0, 10.4f});
  o->layer = Layers().lyingSoldier;
  Frames(2);
  auto* s = o->GetComponent<SoldierController>();
  EXPECT_FALSE(s->onBridge());
  // Even armed and active, a soldier on the lying layer leaves a free plank free.
  o->layer = Layers().unit;
  Enter(s, Touch("Zone", Layers().bridgeZone));
  ASSERT_TRUE(s->onBridge());
  o->layer = Layers().lyingSoldier;
  s->isActive = true;
  Frames(2);
  EXPECT_EQ(slots[0]->layer, Layers().freeBridgeSlot);
  EXPECT_EQ(Logged("falling"), 0);
}

TEST_F(SoldierColumnTest, ATrapKillsAndBreaksTheSoldierApart) {
  SoldierController* s = Enlist();
  Frames(2);
  crowd->battleSoldiers.push_back(&s->gameObject());
  const fl::Ref<fl::GameObject> sword = &s->swordHolder->GetChild(0)->gameObject();
  const fl::Ref<fl::GameObject> self = &s->gameObject();
  Enter(s, Touch("Trap", Layers().trap));
  EXPECT_EQ(s->gameObject().layer, Layers().dead);
  EXPECT_FALSE(InColumn(self.get()));
  EXPECT_FALSE(Contains(crowd->battleSoldiers, self.get()));
  EXPECT_FALSE(s->isActive);
  Frames(1);
  EXPECT_EQ(self, nullptr);
  ASSERT_NE(sword, nullptr) << "its sword lies loose";
  EXPECT_EQ(sword->transform().parent(), nullptr);
  EXPECT_NE(sword->GetComponent<fl::Rigidbody>(), nullptr);
  EXPECT_TRUE(sword->GetComponent<fl::Collider>()->enabled());
}

TEST_F(SoldierColumnTest, ASoldierBelowTheTrackLeavesTheBattleAndGoesASecondLater) {
  SoldierController* s = Soldier({30, 0, 0});
  crowd->battleSoldiers.push_back(&s->gameObject());
  const fl::Ref<fl::GameObject> self = &s->gameObject();
  s->transform().SetPosition({30, -1.5f, 0});
  Frames(1);
  EXPECT_EQ(s->gameObject().layer, Layers().dead);
  EXPECT_FALSE(Contains(crowd->battleSoldiers, self.get()));
  Frames(58);
  EXPECT_NE(self, nullptr);
  Frames(3);
  EXPECT_EQ(self, nullptr);
}

TEST_F(SoldierColumnTest, WithNoLevelRunningAnActiveSoldierIdlesKinematicEvenInTheBattle) {
  SoldierController* s = Fighter({30, 0, 0});
  ASSERT_TRUE(s->battleMode);
  ASSERT_FALSE(Body(s).isKinematic);
  SceneController::levelActive = false;
  Frames(3);
  EXPECT_TRUE(Body(s).isKinematic);
  EXPECT_EQ(State(s), "Idle");
  EXPECT_GE(Triggered(s, "Idle").size(), 3u) << "every frame while it holds";
}

}  // namespace
}  // namespace combattest
