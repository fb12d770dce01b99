// Units leaving the column: alive (sold, delivered) they just leave; lost in the middle, every
// unit ahead of them is launched back onto the track and the lost one is destroyed; lost at the
// front of the column (the last entry), the unit is thrown instead.
#include <cmath>

#include "tests/game/crowd/ColumnFixture.h"

namespace columntest {
namespace {

class CrowdColumnLossTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BuildColumnScene();
  }
};

TEST_F(CrowdColumnLossTest, LosingEntryTwoOfSixLaunchesTheUnitsAheadAndDestroysIt) {
  const std::vector<fl::GameObject*> column = ColumnOf(6);
  Frames(1);
  fl::GameObject* lost = column[2];
  fl::GameObject* label = world->CreateObject("Canvas", &lost->transform());
  const fl::Vector3 lostAt = lost->transform().position();
  const fl::Vector3 labelAt = label->transform().position();
  std::vector<float> startZ;
  for (fl::GameObject* o : column)
    startZ.push_back(o->transform().position().z);
  fl::device::Haptics::ResetCounts();

  crowd->RemoveSoldier(lost, false);
  SceneController::levelActive = false;  // the column stops; the launched units fly on

  ASSERT_EQ(crowd->soldiers.size(), 2u);
  EXPECT_EQ(crowd->soldiers[0].get(), leader);
  EXPECT_EQ(crowd->soldiers[1].get(), column[1]);
  EXPECT_TRUE(UnitOf(column[1]).activated);
  EXPECT_EQ(crowd->lastLoss(), lostAt);
  EXPECT_EQ(label->transform().parent(), nullptr) << "the label is left behind";
  EXPECT_EQ(label->transform().position(), labelAt);
  EXPECT_EQ(Pulses(Impact::Medium), 1);
  for (size_t k = 3; k < 6; ++k) {
    EXPECT_FALSE(UnitOf(column[k]).activated) << "entry " << k;
    EXPECT_FALSE(column[k]->GetComponent<fl::CapsuleCollider>()->enabled())
        << "entry " << k << " is in the air";
  }

  fl::Ref<fl::GameObject> lostRef = lost, labelRef = label;
  std::vector<fl::Ref<fl::GameObject>> launched(column.begin() + 3, column.end());
  Frames(1);
  EXPECT_EQ(lostRef, nullptr);
  EXPECT_NE(labelRef, nullptr);

  Frames(300);
  for (size_t k = 3; k < 6; ++k) {
    fl::GameObject* o = launched[k - 3].get();
    ASSERT_NE(o, nullptr) << "entry " << k << " survives";
    const fl::Vector3 p = o->transform().position();
    EXPECT_NEAR(p.z, startZ[k] + 3, 1e-4) << "entry " << k << " lands 3 further on";
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    EXPECT_GE(p.x, -2);
    EXPECT_LE(p.x, 2);
    auto* capsule = o->GetComponent<fl::CapsuleCollider>();
    EXPECT_TRUE(capsule->enabled()) << "waiting to be picked up again";
    EXPECT_TRUE(capsule->isTrigger);
    EXPECT_FLOAT_EQ(capsule->radius, 1.1f);
    EXPECT_EQ(capsule->center, fl::Vector3(0, 1.5f, 0));
    EXPECT_TRUE(o->GetComponent<fl::Rigidbody>()->isKinematic);
    EXPECT_FALSE(UnitOf(o).activated);
  }
  EXPECT_FALSE(InColumn(column[3]));
}

TEST_F(CrowdColumnLossTest, LosingTheLastEntryThrowsItInsteadOfDestroyingIt) {
  const std::vector<fl::GameObject*> column = ColumnOf(3);
  Frames(1);
  fl::GameObject* lost = column[2];
  const fl::Vector3 lostAt = lost->transform().position();
  fl::device::Haptics::ResetCounts();

  crowd->RemoveSoldier(lost, false);

  ASSERT_EQ(crowd->soldiers.size(), 2u);
  EXPECT_EQ(crowd->lastLoss(), lostAt);
  EXPECT_FALSE(UnitOf(lost).activated);
  EXPECT_EQ(lost->layer, Layers().fallen);
  auto* body = lost->GetComponent<fl::Rigidbody>();
  EXPECT_FALSE(body->isKinematic);
  EXPECT_TRUE(body->useGravity);
  EXPECT_EQ(body->constraints, fl::RigidbodyConstraints::None);
  EXPECT_EQ(Pulses(Impact::Medium), 2) << "one for the loss, one for the throw";

  fl::Ref<fl::GameObject> thrown = lost;
  Frames(2);  // the game's physics steps every other frame, 1/30 s of game time each
  ASSERT_NE(thrown, nullptr) << "thrown, not destroyed";
  std::vector<fl::Collider*> colliders;
  lost->GetComponentsInChildren(colliders, true);
  EXPECT_TRUE(colliders.empty());
  // Flung up and out backwards to one side: the forward axis turned by 120 to 150 degrees.
  const fl::Vector3 v = body->velocity;
  const float out = std::hypot(v.x, v.z);
  EXPECT_GE(out, 8 - 1e-3);
  EXPECT_LE(out, 10 + 1e-3);
  EXPECT_GE(v.y, 7 - 9.81f / 30 - 1e-2);
  EXPECT_LE(v.y, 9);
  EXPECT_GE(-v.z / out, std::cos(60 * fl::math::Deg2Rad) - 1e-3);
  EXPECT_LE(-v.z / out, std::cos(30 * fl::math::Deg2Rad) + 1e-3);
  EXPECT_GT(glm::length(body->angularVelocity), 0) << "and spinning";
  Frames(60);
  EXPECT_NE(thrown, nullptr);
  EXPECT_TRUE(UnitOf(column[1]).activated) << "the unit behind it stays";
}

TEST_F(CrowdColumnLossTest, LeavingAliveOnlyTakesTheUnitOut) {
  const std::vector<fl::GameObject*> column = ColumnOf(4);
  fl::device::Haptics::ResetCounts();
  crowd->RemoveSoldier(column[1], true);
  ASSERT_EQ(crowd->soldiers.size(), 3u);
  EXPECT_FALSE(InColumn(column[1]));
  EXPECT_FALSE(UnitOf(column[1]).activated);
  EXPECT_TRUE(UnitOf(column[2]).activated) << "nothing is launched";
  EXPECT_TRUE(UnitOf(column[3]).activated);
  EXPECT_TRUE(column[2]->GetComponent<fl::CapsuleCollider>()->enabled());
  EXPECT_EQ(Pulses(Impact::Medium), 0);
  fl::Ref<fl::GameObject> left = column[1];
  Frames(1);
  EXPECT_NE(left, nullptr);

  crowd->RemoveSoldier(column[1], false);  // no longer in the column: ignored
  EXPECT_EQ(crowd->soldiers.size(), 3u);
  EXPECT_TRUE(column[1]->GetComponent<fl::Rigidbody>()->isKinematic);
}

TEST_F(CrowdColumnLossTest, AJoiningUnitIsPlacedAheadUprightAndDetachedAndAddedOnce) {
  ColumnOf(3);
  fl::GameObject* chunk = world->CreateObject("Chunk");
  chunk->transform().localPosition = {3, 0, 40};
  chunk->transform().localRotation = fl::math::Euler(0, 90, 0);
  fl::GameObject* waiting = MakeUnit("Waiting", {0, 0.5f, 0}, &chunk->transform());
  Frames(1);
  const fl::Vector3 last = crowd->soldiers.back()->transform().position();
  fl::device::Haptics::ResetCounts();
  logLines.clear();

  crowd->AddSoldier(waiting);
  crowd->AddSoldier(waiting);

  ASSERT_EQ(crowd->soldiers.size(), 4u);
  EXPECT_EQ(crowd->soldiers.back().get(), waiting);
  EXPECT_EQ(waiting->transform().parent(), nullptr);
  EXPECT_NEAR(glm::length(waiting->transform().position() - (last + fl::Vector3(0, 0, 0.8f))), 0,
              1e-5);
  EXPECT_NEAR(fl::math::Angle(waiting->transform().rotation(), fl::Quaternion(1, 0, 0, 0)), 0,
              1e-3);
  EXPECT_TRUE(UnitOf(waiting).activated);
  auto* capsule = waiting->GetComponent<fl::CapsuleCollider>();
  EXPECT_FLOAT_EQ(capsule->radius, 0.75f);
  EXPECT_EQ(capsule->center, fl::Vector3(0, 1, 0));
  EXPECT_EQ(Pulses(Impact::Light), 1);
  EXPECT_EQ(Logged("haptic"), 1);
}

TEST_F(CrowdColumnLossTest, AGrowingColumnPulsesItsUnitsFromTheFrontBack) {
  Frames(1);
  fl::GameObject* second = Join("Second");  // the third entry: the pulse wave starts
  // The front unit (entry 2 of 3) swells at once by 0.45 x 1.2 x 0.04 on its first frame.
  EXPECT_NEAR(second->transform().localScale.x, 0.4f + 0.45f * 1.2f * 0.04f, 1e-5);
  EXPECT_FLOAT_EQ(firstUnit->transform().localScale.x, 0.4f) << "the one behind waits its turn";
  int frames = 0;
  while (firstUnit->transform().localScale.x == 0.4f && frames < 20) {
    Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 4) << "0.07 s later";
  EXPECT_LE(frames, 6);
  EXPECT_NEAR(firstUnit->transform().localScale.x, 0.4f + 0.45f * 1.1f * 0.04f, 1e-5);
  Frames(30);
  EXPECT_FLOAT_EQ(second->transform().localScale.x, 0.4f);
  EXPECT_FLOAT_EQ(firstUnit->transform().localScale.x, 0.4f);
  EXPECT_EQ(leader->transform().localScale, fl::Vector3(1)) << "the leader is never pulsed";
}

}  // namespace
}  // namespace columntest
