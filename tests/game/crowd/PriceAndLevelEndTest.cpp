// The column's value and the end of a level: every unit in the column adds its price each
// frame and the controller publishes the sum after all per-frame handlers, until the ending
// begins and the value freezes; the level is won once only the leader is left after that.
// The leader's own trigger picks up waiting units and starts the ending.
#include "tests/game/crowd/ColumnFixture.h"

namespace columntest {
namespace {

class CrowdPriceTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BuildColumnScene();
  }
};

TEST_F(CrowdPriceTest, TheColumnsPricesArePublishedEveryFrameAndFreezeWhenTheEndingBegins) {
  const std::vector<fl::GameObject*> column = ColumnOf(4);
  UnitOf(column[2]).price = 3;
  UnitOf(column[3]).price = 5;
  Frames(1);
  EXPECT_EQ(priceText->text, "9$");
  EXPECT_EQ(crowd->reward, 9);
  EXPECT_EQ(crowd->totalPrice, 0) << "reset for the next frame";

  UnitOf(column[3]).price = 7;
  crowd->RemoveSoldier(column[1], true);
  Frames(1);
  EXPECT_EQ(priceText->text, "10$") << "only the units in the column count";
  EXPECT_EQ(crowd->reward, 10);

  crowd->startedEnding = true;
  UnitOf(column[3]).price = 100;
  Frames(3);
  EXPECT_EQ(crowd->reward, 10) << "frozen at the value that reached the ending";
  EXPECT_EQ(priceText->text, "10$");
  EXPECT_EQ(crowd->totalPrice, 0) << "units no longer add to it";
  crowd->reward += 8;  // what a finish slot adds
  Frames(3);
  EXPECT_EQ(crowd->reward, 18) << "end rewards are kept";
}

struct LevelEndCase {
  const char* name;
  bool unitLeaves;     // the last unit leaves the column
  bool endingStarted;  // before that
  bool levelRunning;
  bool won;
};
void PrintTo(const LevelEndCase& c, std::ostream* os) {
  *os << c.name;
}

class CrowdLevelEndTest : public CrowdPriceTest,
                          public ::testing::WithParamInterface<LevelEndCase> {};

TEST_P(CrowdLevelEndTest, WonWhenOnlyTheLeaderIsLeftAfterTheEndingBegan) {
  const LevelEndCase& c = GetParam();
  crowd->startedEnding = c.endingStarted;
  SceneController::levelActive = c.levelRunning;
  Frames(5);
  EXPECT_EQ(Logged("you won"), 0) << "a unit is still in the column";
  if (c.unitLeaves) crowd->RemoveSoldier(firstUnit, true);
  Frames(1);
  EXPECT_EQ(Logged("you won"), c.won ? 1 : 0);
  EXPECT_EQ(Logged("Victory event"), c.won ? 1 : 0);
  EXPECT_EQ(SceneController::levelActive, c.levelRunning && !c.won);
  Frames(30);
  EXPECT_EQ(Logged("you won"), c.won ? 1 : 0) << "once";
}

INSTANTIATE_TEST_SUITE_P(
    Crowd, CrowdLevelEndTest,
    ::testing::Values(LevelEndCase{"LastUnitLeavesAfterTheEnding", true, true, true, true},
                      LevelEndCase{"LeaderAloneBeforeTheEnding", true, false, true, false},
                      LevelEndCase{"LevelNoLongerRunning", true, true, false, false},
                      LevelEndCase{"UnitStillInTheColumn", false, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the leader's trigger --------------------------------------------------------------------

struct PickUpCase {
  const char* name;
  int GameLayers::*layer;
  bool body;
  bool kinematic;
  bool joins;
};
void PrintTo(const PickUpCase& c, std::ostream* os) {
  *os << c.name;
}

class CrowdHandPickUpTest : public CrowdPriceTest,
                            public ::testing::WithParamInterface<PickUpCase> {};

TEST_P(CrowdHandPickUpTest, PicksUpWaitingUnitsOnly) {
  const PickUpCase& c = GetParam();
  fl::GameObject* other = MakeUnit("Other", {40, 0.5f, 0});
  other->layer = Layers().*c.layer;
  auto* body = other->GetComponent<fl::Rigidbody>();
  body->isKinematic = c.kinematic;
  if (!c.body) fl::Destroy(body);
  Frames(1);
  hand->OnTriggerEnter(*other->GetComponent<fl::Collider>());
  EXPECT_EQ(InColumn(other), c.joins);
  EXPECT_EQ(crowd->soldiers.size(), c.joins ? 3u : 2u);
  EXPECT_FALSE(crowd->startedEnding);
}

INSTANTIATE_TEST_SUITE_P(
    Crowd, CrowdHandPickUpTest,
    ::testing::Values(PickUpCase{"KinematicUnit", &GameLayers::unit, true, true, true},
                      PickUpCase{"FallingBody", &GameLayers::unit, true, false, false},
                      PickUpCase{"NoBody", &GameLayers::unit, false, false, false},
                      PickUpCase{"OtherLayer", &GameLayers::exchangeGate, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrowdPriceTest, TheLeaderStartsTheEndingAtTheEndLineOnce) {
  fl::GameObject* line = Touch("EndLine", Layers().endOfRun);
  hand->OnTriggerEnter(ColliderOf(line));
  EXPECT_TRUE(crowd->startedEnding);
  EXPECT_TRUE(PriceFadeQueued()) << "the price label is hidden";

  Frames(120);  // the label has faded out and left the queue
  ASSERT_FALSE(PriceFadeQueued());
  hand->OnTriggerEnter(ColliderOf(line));
  EXPECT_FALSE(PriceFadeQueued()) << "the second touch changes nothing";
}

}  // namespace
}  // namespace columntest
