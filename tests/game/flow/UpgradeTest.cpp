// The upgrade screen of the game's scene: prices and level labels, what a purchase costs and
// stores, when purchases are ignored, and the units upgrade topping the column up.
#include "game/combat/SoldierController.h"
#include "game/icecream/IceCreamController.h"
#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

const char* const kCards[] = {"UpgradeSword", "UpgradeShield", "UpgradeHelmet", "UpgradeUnits"};

class FlowUpgradeTest : public SceneFixture {
 protected:
  void BootWith(int money, std::vector<int> levels) {
    SaveGame(4, 0, {0, 0, 0}, 1, money);
    for (size_t i = 0; i < levels.size(); ++i)
      store.SetInt("upgradeLevel" + std::to_string(i), levels[i]);
    BootReady();
  }
  std::string Label(int i, const char* part) const {
    fl::Transform* card = Object(kCards[i])->transform().Find(part);
    return card ? card->gameObject().GetComponent<fl::Text>()->text : "<none>";
  }
  std::string Price(int i) const { return Label(i, "PriceBack/Price"); }
};

TEST_F(FlowUpgradeTest, LabelsShowTheNextLevelAndItsPriceOrMax) {
  // The content's highest levels: 3 for the gear, 35 for the units.
  BootWith(0, {0, 2, 3, 35});
  ASSERT_EQ(controller().maxLevels, (std::vector<int>{3, 3, 3, 35}));
  const struct {
    const char* level;
    const char* price;
  } expected[] = {{"LEVEL 1", "100"}, {"LEVEL 3", "300"}, {"LEVEL 4", "MAX"}, {"LEVEL 36", "MAX"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Label(i, "Level"), expected[i].level) << kCards[i];
    EXPECT_EQ(Label(i, "LevelShadow"), expected[i].level) << kCards[i];
    EXPECT_EQ(Price(i), expected[i].price) << kCards[i];
  }
  EXPECT_EQ(controller().upgradePrices, (std::vector<int>{100, 300, 400, 3600}));
}

TEST_F(FlowUpgradeTest, BuyingALevelPaysStoresAndRaisesTheNextPrice) {
  BootWith(150, {0, 0, 0, 0});
  ASSERT_TRUE(fl::ui::Click("UpgradeSword"));
  EXPECT_EQ(controller().money, 50);
  EXPECT_EQ(store.GetInt("Money"), 50);
  EXPECT_EQ(store.GetInt("upgradeLevel0"), 1);
  EXPECT_EQ(Label(0, "Level"), "LEVEL 2");
  EXPECT_EQ(Price(0), "200");
  EXPECT_EQ(TextOf(controller().moneyText), "50");
  // Too little money for the next one: nothing happens.
  ASSERT_TRUE(fl::ui::Click("UpgradeSword"));
  EXPECT_EQ(controller().money, 50);
  EXPECT_EQ(store.GetInt("upgradeLevel0"), 1);
}

TEST_F(FlowUpgradeTest, AtTheHighestLevelOrDuringAGearAnimationNothingIsBought) {
  BootWith(5000, {3, 0, 0, 35});
  ASSERT_TRUE(fl::ui::Click("UpgradeSword"));
  ASSERT_TRUE(fl::ui::Click("UpgradeUnits"));
  EXPECT_EQ(controller().money, 5000);
  EXPECT_EQ(Price(0), "MAX");
  EXPECT_EQ(store.GetInt("upgradeLevel0"), 3);
  EXPECT_EQ(store.GetInt("upgradeLevel3"), 35);

  SoldierController::inAnim = true;
  ASSERT_TRUE(fl::ui::Click("UpgradeShield"));
  EXPECT_EQ(controller().money, 5000);
  EXPECT_EQ(store.GetInt("upgradeLevel1"), 0);
  SoldierController::inAnim = false;
  ASSERT_TRUE(fl::ui::Click("UpgradeShield"));
  EXPECT_EQ(store.GetInt("upgradeLevel1"), 1);
  EXPECT_EQ(controller().money, 4900);
}

TEST_F(FlowUpgradeTest, TheUnitsUpgradeStartsTheColumnWithCopiesOfAUnit) {
  const struct {
    int level;
    size_t entries;  // the leader included
  } cases[] = {{0, 2}, {1, 2}, {2, 3}, {5, 6}};
  for (const auto& c : cases) {
    BootWith(0, {0, 0, 0, c.level});
    ASSERT_EQ(crowd().soldiers.size(), c.entries) << "units level " << c.level;
    EXPECT_EQ(crowd().soldiers[0]->name, "Hand");
    for (size_t k = 1; k < crowd().soldiers.size(); ++k) {
      fl::GameObject* unit = crowd().soldiers[k].get();
      EXPECT_NE(unit->name, "Hand") << "the leader is never copied";
      ASSERT_NE(unit->GetComponent<IceCreamController>(), nullptr);
      EXPECT_TRUE(unit->GetComponent<IceCreamController>()->activated);
      EXPECT_NEAR(
          unit->transform().position().z - crowd().soldiers[k - 1]->transform().position().z,
          PlayerController::kSpacing, 1e-3f);
    }
  }
}

TEST_F(FlowUpgradeTest, BuyingAUnitAddsItToTheWaitingColumnAtOnce) {
  BootWith(500, {0, 0, 0, 1});
  ASSERT_EQ(crowd().soldiers.size(), 2u);
  ASSERT_TRUE(fl::ui::Click("UpgradeUnits"));
  EXPECT_EQ(controller().money, 300);
  EXPECT_EQ(crowd().soldiers.size(), 3u);
  EXPECT_FALSE(SceneController::levelActive);
  // The start layer still starts the level afterwards.
  Start();
  EXPECT_TRUE(SceneController::levelActive);
}

}  // namespace
}  // namespace flowtest
