// How hard the levels are, as the simulator measures it on a few fixed seeds, each a new game of
// 60 levels (the hand-made ones, then random ones): an ordinary player (the casual bot) wins
// nearly every try of the first three levels, most of levels 4 to 10 and well over half from
// level 11 on, but not all; a strong one (the greedy bot) wins nine tries in ten and at least
// three in four of every template; a player who never steers (the idle bot) loses from level 4.
#include <map>
#include <string>
#include <vector>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

constexpr int kSeeds[] = {1, 2, 3, 4, 5, 6};
constexpr int kLevels = 60;

struct Share {
  int won = 0, tries = 0;
  void Add(bool w) {
    won += w ? 1 : 0;
    ++tries;
  }
  double Of() const { return tries ? double(won) / tries : 0; }
};

class CurveTest : public ProgramTest {};

TEST_F(CurveTest, TheCasualAndGreedyBotsMeetTheCurveOnFixedSeeds) {
  // By bot: the share of tries won per band of levels, and per template.
  std::map<std::string, std::map<std::string, Share>> bands;
  std::map<std::string, std::map<int, Share>> templates;
  for (int seed : kSeeds) {
    const std::string out = "seed" + std::to_string(seed);
    const ProgramResult r =
        Run("sim --levels " + std::to_string(kLevels) + " --block " + std::to_string(kLevels) +
            " --bot casual,greedy,idle --jobs 4 --seed " + std::to_string(seed) + " --out " +
            (dir / out).string() + " --content " + content.string());
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& row : CsvRows(ReadFile(dir / out / "sim.csv"))) {
      if (row.at(0) == "level") continue;
      const int level = std::stoi(row.at(0)), templ = std::stoi(row.at(2));
      const bool won = row.at(3) == "1";
      const std::string& bot = row.at(10);
      bands[bot][level <= 3 ? "1-3" : level <= 10 ? "4-10" : "11+"].Add(won);
      bands[bot]["all"].Add(won);
      if (level >= 4) bands[bot]["4+"].Add(won);
      templates[bot][templ].Add(won);
    }
  }
  auto& casual = bands["casual"];
  EXPECT_GE(casual["1-3"].Of(), 0.95);
  EXPECT_GE(casual["4-10"].Of(), 0.80);
  EXPECT_LE(casual["4-10"].Of(), 0.95);
  EXPECT_GE(casual["11+"].Of(), 0.60);
  EXPECT_LE(casual["11+"].Of(), 0.85);
  EXPECT_GE(bands["greedy"]["all"].Of(), 0.90);
  ASSERT_GE(templates["greedy"].size(), 40u) << "every template is played";
  for (const auto& [templ, share] : templates["greedy"]) {
    EXPECT_GE(share.Of(), 0.75) << "template " << templ << ": " << share.won << " of "
                                << share.tries << " tries won by the greedy bot";
  }
  EXPECT_LT(bands["idle"]["4+"].Of(), 0.5) << "the idle bot wins most levels from level 4";
}

}  // namespace
