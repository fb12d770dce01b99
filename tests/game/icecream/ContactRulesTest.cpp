// What a unit in the column does with what it touches, by the touched object's layer: pull a
// waiting unit in (8), catch a scoop (11), exchange at a gate (12), sell (14), start the ending
// (17) and die on a hazard (24). Finishes and drop zones have their own files.
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {
namespace {

class IceCreamContactTest : public IceCreamFixture {};

// --- layer 8: joining ------------------------------------------------------------------------

struct JoinCase {
  const char* name;
  bool kinematic;  // the waiting unit's body
  bool falling;    // the touching unit is sinking in a drop zone
  bool levelRunning;
  bool touchedByColumn;  // the touching unit is in the column (else another waiting one)
  bool joins;
};
void PrintTo(const JoinCase& c, std::ostream* os) {
  *os << c.name;
}

class IceCreamJoinTest : public IceCreamFixture, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(IceCreamJoinTest, AColumnUnitPullsInAWaitingUnit) {
  const JoinCase& c = GetParam();
  fl::GameObject* waiting = MakeLoose("Waiting");
  waiting->GetComponent<fl::Rigidbody>()->isKinematic = c.kinematic;
  fl::GameObject* toucher = c.touchedByColumn ? column[3] : MakeLoose("Other", {35, 0.5f, 0});
  if (c.falling) Enter(toucher, Touch("Hole", Layers().dropZone));
  SceneController::levelActive = c.levelRunning;
  const fl::Vector3 front = crowd->soldiers.back()->transform().position();

  Enter(toucher, waiting);

  EXPECT_EQ(InColumn(waiting), c.joins);
  EXPECT_EQ(UnitOf(waiting).activated, c.joins);
  EXPECT_EQ(crowd->soldiers.size(), c.joins ? 5u : 4u);
  if (!c.joins) return;
  EXPECT_EQ(crowd->soldiers.back().get(), waiting);
  EXPECT_NEAR(glm::length(waiting->transform().position() - (front + fl::Vector3(0, 0, 0.8f))), 0,
              1e-5);
  EXPECT_FLOAT_EQ(waiting->GetComponent<fl::CapsuleCollider>()->radius, 0.75f);
}

INSTANTIATE_TEST_SUITE_P(
    IceCream, IceCreamJoinTest,
    ::testing::Values(JoinCase{"WaitingUnitJoins", true, false, true, true, true},
                      JoinCase{"MovingBodyStaysOut", false, false, true, true, false},
                      JoinCase{"SinkingUnitPullsNothing", true, true, true, true, false},
                      JoinCase{"NothingWhileTheLevelIsStopped", true, false, false, true, false},
                      JoinCase{"UnitOutsideTheColumnPullsNothing", true, false, true, false,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- layer 11: scoops ------------------------------------------------------------------------

enum class Before { Nothing, SoftServe, Scoop, Exchange };
struct ScoopCase {
  const char* name;
  Before before;
  bool caught;
};
void PrintTo(const ScoopCase& c, std::ostream* os) {
  *os << c.name;
}

class IceCreamScoopTest : public IceCreamFixture,
                          public ::testing::WithParamInterface<ScoopCase> {};

TEST_P(IceCreamScoopTest, AScoopIsCaughtOnlyByAPlainCone) {
  const ScoopCase& c = GetParam();
  fl::GameObject* u = column[2];
  IceCreamController& unit = UnitOf(u);
  if (c.before == Before::SoftServe) unit.hasSoftServe = true;
  if (c.before == Before::Scoop) Enter(u, MakeScoop());
  if (c.before == Before::Exchange) unit.Replace();
  Frames(1);
  const int price = unit.price;
  const int light = Pulses(Impact::Light);
  const fl::Vector3 seat = unit.spawnPoint->position();
  const fl::Vector3 seatLocal = unit.spawnPoint->localPosition;
  fl::GameObject* scoop = MakeScoop();

  Enter(u, scoop);

  if (!c.caught) {
    EXPECT_EQ(unit.price, price);
    EXPECT_EQ(Pulses(Impact::Light), light);
    EXPECT_EQ(scoop->transform().parent(), nullptr);
    EXPECT_NE(unit.ball, &scoop->transform());
    Frames(1);
    EXPECT_NE(scoop->GetComponent<fl::Rigidbody>(), nullptr);
    return;
  }
  EXPECT_TRUE(unit.hasBall);
  EXPECT_EQ(unit.ball, &scoop->transform());
  EXPECT_EQ(scoop->transform().parent(), &u->transform());
  EXPECT_EQ(scoop->transform().localPosition, seatLocal) << "on the seat";
  EXPECT_NEAR(unit.spawnPoint->position().y - seat.y, 0.32f, 1e-5) << "the seat moves up";
  EXPECT_FALSE(unit.cone->GetChild(0)->gameObject().activeSelf());
  EXPECT_EQ(unit.price, price + 2);
  EXPECT_EQ(Pulses(Impact::Light), light + 1);
  Frames(1);
  EXPECT_EQ(scoop->GetComponent<fl::Rigidbody>(), nullptr) << "the scoop is part of the unit now";
  EXPECT_EQ(scoop->GetComponent<fl::Collider>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(IceCream, IceCreamScoopTest,
                         ::testing::Values(ScoopCase{"PlainCone", Before::Nothing, true},
                                           ScoopCase{"WithSoftServe", Before::SoftServe, false},
                                           ScoopCase{"AlreadyHasAScoop", Before::Scoop, false},
                                           ScoopCase{"Exchanged", Before::Exchange, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- layer 12: exchange gates ----------------------------------------------------------------

TEST_F(IceCreamContactTest, EachGateExchangesAUnitOnce) {
  fl::GameObject* u = column[1];
  IceCreamController& unit = UnitOf(u);
  fl::GameObject* first = Touch("GateA", Layers().exchangeGate);
  fl::GameObject* second = Touch("GateB", Layers().exchangeGate);

  Enter(u, first);
  Enter(u, first);
  EXPECT_TRUE(unit.exchanged);
  EXPECT_EQ(unit.exchangeLVL, 1);
  EXPECT_EQ(unit.price, 3);
  EXPECT_EQ(Pulses(Impact::Medium), 1);

  Enter(u, second);
  Enter(u, first);
  EXPECT_EQ(unit.exchangeLVL, 2);
  EXPECT_EQ(unit.price, 5);
  EXPECT_EQ(Pulses(Impact::Medium), 2);
  EXPECT_EQ(unit.exchangedAt.size(), 2u);
  EXPECT_EQ(UnitOf(column[2]).exchangeLVL, 0) << "only the unit that touched it";
}

// --- layer 17: the end line ------------------------------------------------------------------

TEST_F(IceCreamContactTest, TheFirstUnitAtTheEndLineStartsTheEndingAndHidesThePrice) {
  fl::GameObject* line = Touch("EndLine", Layers().endOfRun);
  Enter(column[3], line);
  EXPECT_TRUE(crowd->startedEnding);
  EXPECT_TRUE(PriceFadeQueued());
  EXPECT_TRUE(UnitOf(column[3]).activated) << "the unit stays in the column";
  EXPECT_TRUE(InColumn(column[3]));
}

TEST_F(IceCreamContactTest, AUnitAtTheEndLineAfterTheEndingBeganChangesNothing) {
  crowd->startedEnding = true;  // the leader or another unit got there first
  Enter(column[2], Touch("EndLine", Layers().endOfRun));
  EXPECT_TRUE(crowd->startedEnding);
  EXPECT_FALSE(PriceFadeQueued());
}

// --- layer 14: sellers -----------------------------------------------------------------------

TEST_F(IceCreamContactTest, ASoldUnitLeavesAliveOntoTheBeltAndPaysItsPrice) {
  fl::GameObject* stand = MakeSeller({3, 0, 200});
  fl::Transform* holder = stand->transform().Find("Holder");
  fl::GameObject* intake = &stand->transform().Find("Intake")->gameObject();
  Frames(1);
  fl::GameObject* first = column[3];
  fl::GameObject* second = column[2];
  UnitOf(first).price = 5;
  const fl::Vector3 at = first->transform().position();

  Enter(first, intake);

  EXPECT_EQ(scene->extraReward2, 5);
  EXPECT_FALSE(InColumn(first));
  EXPECT_FALSE(UnitOf(first).activated);
  EXPECT_EQ(first->transform().parent(), holder);
  const fl::Vector3 placed = first->transform().position();
  EXPECT_NEAR(placed.x, at.x, 1e-5) << "far enough from the belt carrier to keep its x";
  EXPECT_NEAR(placed.y, at.y + 0.1f, 1e-5);
  EXPECT_NEAR(placed.z, 200, 1e-5);
  EXPECT_EQ(Pulses(Impact::Medium), 1);
  EXPECT_EQ(crowd->soldiers.size(), 3u) << "nothing else leaves";
  EXPECT_TRUE(UnitOf(column[1]).activated);

  Frames(2);
  std::vector<fl::Collider*> colliders;
  first->GetComponentsInChildren(colliders, true);
  EXPECT_TRUE(colliders.empty());
  Enter(second, intake);
  EXPECT_EQ(scene->extraReward2, 5 + 1);
  EXPECT_NEAR(first->transform().position().x - second->transform().position().x, 0.5f, 1e-4)
      << "sold in quick succession: half a unit apart, the second at the smaller x";

  fl::Ref<fl::GameObject> sold = first;
  Frames(45);
  EXPECT_NE(sold, nullptr);
  Frames(10);
  EXPECT_EQ(sold, nullptr) << "removed 0.85 s after the sale";
}

// --- layer 24: hazards -----------------------------------------------------------------------

TEST_F(IceCreamContactTest, AHazardKillsAUnitInTheMiddleAndLaunchesTheOnesAhead) {
  fl::GameObject* hazard = Touch("Hazard", Layers().hazard);
  fl::Ref<fl::GameObject> killed = column[2];
  Enter(column[2], hazard);
  EXPECT_EQ(crowd->soldiers.size(), 2u);
  EXPECT_FALSE(UnitOf(column[3]).activated) << "launched";
  EXPECT_FALSE(InColumn(column[3]));
  EXPECT_TRUE(UnitOf(column[1]).activated);
  EXPECT_EQ(Pulses(Impact::Medium), 1);
  Frames(1);
  EXPECT_EQ(killed, nullptr);
}

TEST_F(IceCreamContactTest, AHazardThrowsTheFrontUnit) {
  fl::GameObject* front = column[3];
  Enter(front, Touch("Hazard", Layers().hazard));
  EXPECT_EQ(crowd->soldiers.size(), 3u);
  EXPECT_EQ(front->layer, Layers().fallen);
  EXPECT_FALSE(front->GetComponent<fl::Rigidbody>()->isKinematic);
  fl::Ref<fl::GameObject> thrown = front;
  Frames(30);
  EXPECT_NE(thrown, nullptr);
  EXPECT_GT(front->transform().position().y, 0.5f) << "flying";
}

TEST_F(IceCreamContactTest, AUnitOutsideTheColumnIgnoresEveryContact) {
  fl::GameObject* loose = MakeLoose("Loose");
  for (int layer : {Layers().scoop, Layers().exchangeGate, Layers().endOfRun, Layers().finishSlot,
                    Layers().finishSplash, Layers().hazard, Layers().dropZone})
    Enter(loose, Touch("Thing", layer));
  const IceCreamController& unit = UnitOf(loose);
  EXPECT_EQ(unit.price, 1);
  EXPECT_EQ(unit.exchangeLVL, 0);
  EXPECT_FALSE(unit.hasEnded());
  EXPECT_FALSE(unit.isFalling());
  EXPECT_FALSE(crowd->startedEnding);
  EXPECT_EQ(crowd->endedWith, 0);
  EXPECT_TRUE(loose->activeSelf());
  EXPECT_EQ(Pulses(Impact::Medium) + Pulses(Impact::Light), 0);
}

}  // namespace
}  // namespace columntest
