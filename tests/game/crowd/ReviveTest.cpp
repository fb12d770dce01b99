// A revive rebuilds a column of 10 fresh units where the last unit was lost, in the first
// sideways spot (x = 0.6 i, i from -3 to 3) whose 8-long strip ahead holds no obstacle on
// layer 31, moving further along the track while every spot is blocked.
#include "tests/game/crowd/ColumnFixture.h"

namespace columntest {
namespace {

struct Obstacle {
  fl::Vector3 at;
  fl::Vector3 size;
  int layer = -1;  // the revive blocker's layer
  bool trigger = false;
};

struct ReviveCase {
  const char* name;
  std::vector<Obstacle> obstacles;
  float x;  // where the new column stands
  float z;  // where its first unit stands
};
void PrintTo(const ReviveCase& c, std::ostream* os) {
  *os << c.name;
}

const fl::Vector3 kPost{0.3f, 1, 2};  // narrower than a spot, so it blocks only its own

class CrowdReviveTest : public ColumnTest, public ::testing::WithParamInterface<ReviveCase> {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BuildColumnScene();
    crowd->unitPrefab = MakeUnit("UnitTemplate", {0, 0, 0}, nullptr, /*asset=*/true);
  }
};

TEST_P(CrowdReviveTest, RebuildsTheColumnInTheFirstFreeSpot) {
  const ReviveCase& c = GetParam();
  // The column's only unit is lost at (0.3, 0.5, 20).
  firstUnit->transform().SetPosition({0.3f, 0.5f, 20});
  crowd->RemoveSoldier(firstUnit, false);
  ASSERT_EQ(crowd->lastLoss(), fl::Vector3(0.3f, 0.5f, 20));
  SceneController::levelActive = false;  // the revive screen
  for (const Obstacle& o : c.obstacles) {
    fl::GameObject* block = world->CreateObject("Obstacle");
    block->layer = o.layer < 0 ? Layers().reviveBlocker : o.layer;
    block->transform().localPosition = o.at;
    auto* box = block->AddComponent<fl::BoxCollider>();
    box->size = o.size;
    box->isTrigger = o.trigger;
  }

  crowd->Revive();

  ASSERT_EQ(crowd->soldiers.size(), 11u);
  EXPECT_EQ(crowd->soldiers[0].get(), leader);
  EXPECT_FLOAT_EQ(crowd->sideTarget(), c.x);
  for (size_t j = 1; j <= 10; ++j) {
    fl::GameObject* u = crowd->soldiers[j].get();
    ASSERT_NE(u, nullptr);
    const fl::Vector3 p = u->transform().position();
    EXPECT_NEAR(p.x, c.x, 1e-5) << "unit " << j;
    EXPECT_NEAR(p.y, 0.5f, 1e-5) << "unit " << j;
    EXPECT_NEAR(p.z, c.z + 0.8f * float(j - 1), 1e-4) << "unit " << j;
    const IceCreamController& unit = UnitOf(u);
    EXPECT_TRUE(unit.activated);
    EXPECT_EQ(unit.exchangeLVL, 1) << "fresh units are exchanged once";
    EXPECT_EQ(unit.price, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Crowd, CrowdReviveTest,
    ::testing::Values(
        ReviveCase{"NothingInTheWay", {}, -1.8f, 20},
        ReviveCase{"TwoLeftSpotsBlocked",
                   {{{-1.8f, 0.5f, 24}, kPost}, {{-1.2f, 0.5f, 24}, kPost}},
                   -0.6f,
                   20},
        ReviveCase{"OnlyLayerThirtyOneBlocks", {{{-1.8f, 0.5f, 24}, kPost, 30}}, -1.8f, 20},
        ReviveCase{"TriggerVolumesDoNotBlock", {{{-1.8f, 0.5f, 24}, kPost, -1, true}}, -1.8f, 20},
        // A wall across the track from z = 19 to 24.5: the strip from z to z + 8 must clear it.
        ReviveCase{"WholeRowBlockedMovesOn", {{{0, 0.5f, 21.75f}, {5, 1, 5.5f}}}, -1.8f, 25}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace columntest
