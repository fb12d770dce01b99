// The column running through the game's own scene, with track pieces from the content
// templates: every contact here comes from the physics world's trigger callbacks.
#include "tests/game/crowd/ColumnFixture.h"

namespace columntest {
namespace {

class CrowdColumnRunTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BootContentScene();
  }
  float LeaderZ() const { return leader->transform().position().z; }
};

TEST_F(CrowdColumnRunTest, TheColumnPullsInAWaitingUnitAndTakesItThroughAGate) {
  fl::GameObject* chunk = world->CreateObject("TestChunk");
  fl::GameObject* waiting = Place("templates/unit", {0, 0.5f, 4}, &chunk->transform());
  Place("templates/gate", {0, 1, 9});
  Frames(10);
  EXPECT_FALSE(InColumn(waiting)) << "nothing moves before the start";
  scene->StartLevel();

  ASSERT_GT(RunUntil([&] { return InColumn(waiting); }), 0);
  ASSERT_EQ(crowd->soldiers.size(), 3u);
  EXPECT_EQ(crowd->soldiers[2].get(), waiting) << "it joins at the front";
  EXPECT_TRUE(UnitOf(waiting).activated);
  EXPECT_EQ(waiting->transform().parent(), nullptr);
  Frames(1);
  EXPECT_NEAR(waiting->transform().position().z - firstUnit->transform().position().z, 0.8f, 1e-3);

  ASSERT_GT(RunUntil([&] { return LeaderZ() > 11; }), 0);
  for (fl::GameObject* u : {firstUnit, waiting}) {
    EXPECT_EQ(UnitOf(u).exchangeLVL, 1) << u->name << " passed the gate once";
    EXPECT_EQ(UnitOf(u).price, 3) << u->name;
  }
  EXPECT_EQ(crowd->reward, 6);
  EXPECT_EQ(crowd->priceText ? crowd->priceText->text : "<none>", "6$");
}

TEST_F(CrowdColumnRunTest, AfterTheEndLineTheUnitsFillTheFinishSlotsAndTheLevelIsWon) {
  fl::GameObject* waiting = Place("templates/unit", {0, 0.5f, 4});
  Place("templates/end_line", {0, 1, 12});
  const fl::Vector3 slots[] = {{0, 0.3f, 16}, {0, 0.3f, 17.1f}};
  for (const fl::Vector3& at : slots)
    Place("templates/finish_slot", at);
  scene->StartLevel();

  ASSERT_GT(RunUntil([&] { return crowd->startedEnding; }), 0);
  EXPECT_EQ(crowd->reward, 2) << "two units at price 1 reached the line";
  ASSERT_GT(RunUntil([] { return !SceneController::levelActive; }), 0);
  EXPECT_EQ(Logged("you won"), 1);
  EXPECT_EQ(Logged("Victory event"), 1);
  EXPECT_EQ(crowd->endedWith, 2);
  EXPECT_EQ(crowd->reward, 2 + 10 + 9) << "the first two finish rewards of the unit template";
  EXPECT_EQ(scene->money, 21);

  Frames(120);
  EXPECT_EQ(waiting->transform().position(), slots[0]) << "the front unit took the first slot";
  EXPECT_EQ(firstUnit->transform().position(), slots[1]);
  EXPECT_TRUE(UnitOf(waiting).hasEnded());
  EXPECT_TRUE(UnitOf(firstUnit).hasEnded());
}

TEST_F(CrowdColumnRunTest, ASellerBuysTheUnitsThatTouchItsIntake) {
  fl::GameObject* waiting = Place("templates/unit", {0, 0.5f, 4});
  fl::GameObject* stand = Place("templates/seller", {1.2f, 0, 8});  // intake over the middle
  fl::Transform* holder = stand->transform().Find("Holder");
  ASSERT_NE(holder, nullptr);
  scene->StartLevel();

  ASSERT_GT(RunUntil([&] { return crowd->soldiers.size() == 1; }), 0);
  EXPECT_EQ(scene->extraReward2, 2);
  for (fl::GameObject* u : {waiting, firstUnit}) {
    EXPECT_EQ(u->transform().parent(), holder) << u->name << " rides the belt";
    EXPECT_FALSE(UnitOf(u).activated);
  }
  fl::Ref<fl::GameObject> sold[] = {waiting, firstUnit};
  Frames(60);
  EXPECT_EQ(sold[0], nullptr);
  EXPECT_EQ(sold[1], nullptr);
  EXPECT_TRUE(SceneController::levelActive) << "no ending yet, so no victory";
  EXPECT_EQ(Logged("you won"), 0);
}

}  // namespace
}  // namespace columntest
