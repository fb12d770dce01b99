// Saved values are held to what the game can play before anything uses them, and the money and
// level counters stop at their limits instead of overflowing.
#include <algorithm>
#include <limits>

#include "game/combat/SoldierController.h"
#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

struct HeldCase {
  const char* key;
  int stored;
  int loaded;
  int (*read)(const SceneController&);
};
void PrintTo(const HeldCase& c, std::ostream* os) {
  *os << c.key << " = " << c.stored;
}

int Level(const SceneController&) {
  return SceneController::level;
}
int Money(const SceneController& s) {
  return s.money;
}
template <size_t I>
int Upgrade(const SceneController& s) {
  return s.upgradeLevels[I];
}
template <size_t I>
int Skin(const SceneController& s) {
  return s.PurchasedSkins[I];
}

class FlowSavedRangeTest : public SceneFixture, public ::testing::WithParamInterface<HeldCase> {
 protected:
  int WarningsAbout(const std::string& key) const {
    return int(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
      return line.find("Saved \"" + key + "\"") != std::string::npos;
    }));
  }
};

// The content's maxima: 3 for the sword, shield and helmet, 9 for the units.
TEST_P(FlowSavedRangeTest, LoadedValueIsHeldToWhatTheGameCanPlay) {
  const HeldCase& c = GetParam();
  SaveGame(2, 0, {0, 0, 0}, 1, 500);
  store.SetInt(c.key, c.stored);
  BootReady();
  EXPECT_EQ(c.read(controller()), c.loaded);
  EXPECT_EQ(WarningsAbout(c.key), c.stored == c.loaded ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowSavedRangeTest,
    ::testing::Values(HeldCase{"Level", kIntMax, SceneController::kMaxLevel, Level},
                      HeldCase{"Level", -5, 1, Level},
                      HeldCase{"Level", SceneController::kMaxLevel, SceneController::kMaxLevel,
                               Level},
                      HeldCase{"Money", -100, 0, Money}, HeldCase{"Money", kIntMax, kIntMax, Money},
                      HeldCase{"upgradeLevel3", kIntMax, 35, Upgrade<3>},
                      HeldCase{"upgradeLevel3", 1000, 35, Upgrade<3>},
                      HeldCase{"upgradeLevel3", 35, 35, Upgrade<3>},
                      HeldCase{"upgradeLevel0", -4, 0, Upgrade<0>},
                      HeldCase{"upgradeLevel1", 4, 3, Upgrade<1>}, HeldCase{"Skin2", 7, 2, Skin<2>},
                      HeldCase{"Skin1", -1, 0, Skin<1>}),
    [](const auto& info) {
      const int v = info.param.stored;
      return std::string(info.param.key) + (v < 0 ? "Minus" : "") + std::to_string(v < 0 ? -v : v);
    });

class FlowCountersTest : public SceneFixture {};

TEST_F(FlowCountersTest, AHugeUnitsUpgradeStartsTheColumnAtTheUpgradesMaximum) {
  SaveGame(2);
  store.SetInt("upgradeLevel3", kIntMax);
  BootReady();
  EXPECT_EQ(crowd().soldiers.size(), 36u) << "the leader and the 35 units of the maximum";
}

TEST_F(FlowCountersTest, AVictoryKeepsMoneyAtTheIntLimit) {
  SaveGame(2, 0, {0, 0, 0}, 1, kIntMax - 10);
  BootReady();
  Start();
  crowd().reward = kIntMax;
  controller().extraReward2 = kIntMax;
  controller().EndLevelVictory();
  EXPECT_EQ(TextOf(controller().rewardText), std::to_string(kIntMax));
  EXPECT_EQ(controller().money, kIntMax);
  EXPECT_EQ(store.GetInt("Money"), kIntMax);
}

TEST_F(FlowCountersTest, TheLastLevelIsReplayedOnceWon) {
  SaveGame(SceneController::kMaxLevel);
  BootReady();
  Start();
  WinAndLeave();
  EXPECT_EQ(SceneController::level, SceneController::kMaxLevel);
  EXPECT_EQ(store.GetInt("Level"), SceneController::kMaxLevel);
}

TEST_F(FlowCountersTest, UpgradesStopAtTheirMaximumWithMoneyToSpare) {
  SaveGame(2, 0, {0, 0, 0}, 1, kIntMax);
  store.SetInt("upgradeLevel0", 2);
  BootReady();
  controller().Upgrade(0);
  EXPECT_EQ(controller().upgradeLevels[0], 3);
  EXPECT_EQ(controller().money, kIntMax - 300);
  SoldierController::inAnim = false;
  controller().Upgrade(0);
  EXPECT_EQ(controller().upgradeLevels[0], 3);
  EXPECT_EQ(controller().money, kIntMax - 300);
}

}  // namespace
}  // namespace flowtest
