// Holes: inside a drop zone (15) a column unit sinks, accelerating at 12 units/s²; leaving it
// the unit climbs back to its rest height of 0.5 at 4 units/s; reaching the zone's bottom (19)
// while sinking, or the height -0.75, the unit falls out of the column under physics.
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {
namespace {

constexpr float kDt = 1.0f / 60;

// Height after sinking for n frames from the rest height.
float SunkAfter(int n) {
  return 0.5f - 12 * kDt * kDt * float(n * (n + 1)) / 2;
}

class IceCreamDropZoneTest : public IceCreamFixture {
 protected:
  float Y(fl::GameObject* u) const { return u->transform().position().y; }
};

TEST_F(IceCreamDropZoneTest, AUnitSinksInsideAndClimbsBackAfterLeaving) {
  fl::GameObject* u = column[3];
  fl::GameObject* hole = Touch("Hole", Layers().dropZone);
  Enter(u, hole);
  EXPECT_TRUE(UnitOf(u).isFalling());
  Frames(10);
  EXPECT_NEAR(Y(u), SunkAfter(10), 1e-4);

  UnitOf(u).OnTriggerExit(ColliderOf(Touch("Gate", Layers().exchangeGate)));
  EXPECT_TRUE(UnitOf(u).isFalling()) << "only leaving a drop zone ends the sinking";
  Exit(u, hole);
  EXPECT_FALSE(UnitOf(u).isFalling());
  const float bottom = Y(u);
  Frames(2);
  EXPECT_NEAR(Y(u), bottom + 2 * 4 * kDt, 1e-4) << "4 units per second";
  Frames(2);
  EXPECT_FLOAT_EQ(Y(u), 0.5f) << "and rests at 0.5 again";
  EXPECT_TRUE(InColumn(u));
  EXPECT_TRUE(UnitOf(u).activated);
  EXPECT_EQ(u->layer, Layers().unit);
}

TEST_F(IceCreamDropZoneTest, ASinkingUnitFallsOutBelowMinusThreeQuarters) {
  fl::GameObject* u = column[2];
  fl::GameObject* surface = world->CreateObject("Surface", &u->transform());
  surface->layer = Layers().unitSurface;
  surface->AddComponent<fl::BoxCollider>()->isTrigger = true;
  Enter(u, Touch("Hole", Layers().dropZone));

  Frames(26);  // SunkAfter(26) = -0.67
  ASSERT_TRUE(UnitOf(u).activated);
  ASSERT_EQ(u->layer, Layers().unit);
  Frames(1);  // SunkAfter(27) = -0.76
  EXPECT_FALSE(UnitOf(u).activated);
  EXPECT_EQ(u->layer, Layers().fallen);
  EXPECT_FALSE(InColumn(u));
  EXPECT_TRUE(InColumn(column[1])) << "the unit behind it stays";
  EXPECT_FALSE(InColumn(column[3])) << "the unit ahead is launched";
  EXPECT_FALSE(UnitOf(column[3]).activated);
  auto* body = u->GetComponent<fl::Rigidbody>();
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(body->useGravity);
  EXPECT_EQ(body->constraints, 114);
  EXPECT_EQ(body->collisionDetectionMode, fl::CollisionDetectionMode::Continuous);
  EXPECT_NEAR(body->velocity.y, -12 * kDt * 27, 1e-3) << "it keeps its sinking speed";
  EXPECT_FALSE(ColliderOf(u).isTrigger) << "solid now";
  EXPECT_EQ(Pulses(Impact::Medium), 1);

  fl::Ref<fl::GameObject> fallen = u;
  const float y = Y(u);
  Frames(1);
  EXPECT_EQ(surface->GetComponent<fl::Collider>(), nullptr) << "the child colliders go";
  EXPECT_NE(u->GetComponent<fl::CapsuleCollider>(), nullptr) << "its own stays";
  Frames(20);
  EXPECT_NE(fallen, nullptr) << "left to fall, not destroyed";
  EXPECT_LT(Y(u), y - 1);
}

struct BottomCase {
  const char* name;
  bool sinking;
  bool fallsOut;
};
void PrintTo(const BottomCase& c, std::ostream* os) {
  *os << c.name;
}

class IceCreamDropBottomTest : public IceCreamDropZoneTest,
                               public ::testing::WithParamInterface<BottomCase> {};

TEST_P(IceCreamDropBottomTest, TheBottomOfADropZoneTakesOnlyASinkingUnit) {
  const BottomCase& c = GetParam();
  fl::GameObject* u = column[3];
  if (c.sinking) Enter(u, Touch("Hole", Layers().dropZone));
  Frames(3);
  Enter(u, Touch("Bottom", Layers().dropBottom));
  EXPECT_EQ(u->layer, c.fallsOut ? Layers().fallen : Layers().unit);
  EXPECT_EQ(InColumn(u), !c.fallsOut);
  EXPECT_EQ(UnitOf(u).activated, !c.fallsOut);
  if (c.fallsOut)
    EXPECT_NEAR(u->GetComponent<fl::Rigidbody>()->velocity.y, -12 * kDt * 3, 1e-4);
  else
    EXPECT_TRUE(u->GetComponent<fl::Rigidbody>()->isKinematic);
}

INSTANTIATE_TEST_SUITE_P(IceCream, IceCreamDropBottomTest,
                         ::testing::Values(BottomCase{"SinkingUnitFallsOut", true, true},
                                           BottomCase{"UnitAtRestIsUntouched", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace columntest
