// A saved value of the wrong kind, or a key missing from a saved game, gets that key's default
// alone, with a warning naming it; every other key of the game keeps its saved value, and no new
// game starts over the old one.
#include <algorithm>
#include <limits>
#include <optional>
#include <variant>

#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

using Value = std::variant<int, float>;
constexpr float kInf = std::numeric_limits<float>::infinity();

// What a game saved by an earlier run holds, one key of it replaced (or left out) by the case.
struct Saved {
  int level = 5;
  int money = 500;
  float inARowK = 1.5f;
  int upgrade0 = 2;
  int skin2 = 2;
};

struct KindCase {
  const char* name;
  const char* key;
  std::optional<Value> stored;  // nothing: the key is missing
  Saved loaded;                 // what the game plays with afterwards
  bool warns = true;
};
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

Saved With(Saved s, void (*change)(Saved&)) {
  change(s);
  return s;
}

class FlowSavedValueTest : public SceneFixture, public ::testing::WithParamInterface<KindCase> {
 protected:
  void Put(const std::string& key, const Value& value) {
    if (const int* i = std::get_if<int>(&value))
      store.SetInt(key, *i);
    else
      store.SetFloat(key, std::get<float>(value));
  }
  int WarningsAbout(const std::string& key) const {
    return int(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
      return line.rfind("Saved \"" + key + "\"", 0) == 0;
    }));
  }
};

TEST_P(FlowSavedValueTest, OnlyTheBadKeyGetsItsDefault) {
  const KindCase& c = GetParam();
  const Saved saved;
  const std::pair<const char*, Value> game[] = {{"Level", saved.level},
                                                {"Money", saved.money},
                                                {"inARowK", saved.inARowK},
                                                {"CurrentScene", 0},
                                                {"Skin0", 1},
                                                {"Skin2", saved.skin2},
                                                {"upgradeLevel0", saved.upgrade0}};
  for (const auto& [key, value] : game)
    if (std::string(key) != c.key) Put(key, value);
  if (c.stored) Put(c.key, *c.stored);
  BootReady();

  EXPECT_EQ(SceneController::level, c.loaded.level);
  EXPECT_EQ(controller().money, c.loaded.money);
  EXPECT_EQ(SceneController::inARowK, c.loaded.inARowK);
  EXPECT_EQ(controller().upgradeLevels[0], c.loaded.upgrade0);
  EXPECT_EQ(controller().PurchasedSkins[2], c.loaded.skin2);
  EXPECT_EQ(WarningsAbout(c.key), c.warns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowSavedValueTest,
    ::testing::Values(
        KindCase{"MoneyAHugeReal", "Money", 9e18f, With({}, [](Saved& s) { s.money = 0; })},
        KindCase{"MoneyAFraction", "Money", 1500.5f, With({}, [](Saved& s) { s.money = 0; })},
        KindCase{"MoneyMissing", "Money", std::nullopt, With({}, [](Saved& s) { s.money = 0; })},
        KindCase{"InARowKInfinite", "inARowK", kInf, With({}, [](Saved& s) { s.inARowK = 1; })},
        KindCase{"InARowKMinusInfinite", "inARowK", -kInf,
                 With({}, [](Saved& s) { s.inARowK = 1; })},
        KindCase{"InARowKHuge", "inARowK", 1e30f, With({}, [](Saved& s) { s.inARowK = 1; })},
        KindCase{"InARowKNegative", "inARowK", -0.5f, With({}, [](Saved& s) { s.inARowK = 1; })},
        KindCase{"InARowKMissing", "inARowK", std::nullopt,
                 With({}, [](Saved& s) { s.inARowK = 1; })},
        KindCase{"InARowKAtItsLimit", "inARowK", 1000.0f,
                 With({}, [](Saved& s) { s.inARowK = 1000; }), false},
        KindCase{"InARowKWhole", "inARowK", 2, With({}, [](Saved& s) { s.inARowK = 2; }), false},
        KindCase{"LevelMissing", "Level", std::nullopt, With({}, [](Saved& s) { s.level = 1; })},
        KindCase{"LevelAReal", "Level", 7.0f, With({}, [](Saved& s) { s.level = 1; })},
        KindCase{"LevelZero", "Level", 0, With({}, [](Saved& s) { s.level = 1; })},
        KindCase{"UpgradeAReal", "upgradeLevel0", 2.5f, With({}, [](Saved& s) { s.upgrade0 = 0; })},
        KindCase{"SkinAReal", "Skin2", 2.0f, With({}, [](Saved& s) { s.skin2 = 0; })}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flowtest
