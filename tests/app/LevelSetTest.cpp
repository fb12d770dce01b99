// The hand-made levels as a player meets them, through `frostline sim`: every template played
// once in order by the greedy bot and by the idle one (a player who never steers), and the
// random levels that follow them.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

struct Row {
  int level = 0, templ = 0;
  bool won = false;
  long reward = 0;
};

std::vector<Row> Rows(const std::string& csv) {
  std::vector<Row> rows;
  const auto cells = CsvRows(csv);
  for (size_t i = 1; i < cells.size(); ++i)  // after the header
    rows.push_back({std::stoi(cells[i].at(0)), std::stoi(cells[i].at(2)), cells[i].at(3) == "1",
                    std::stol(cells[i].at(4))});
  return rows;
}

class LevelSetTest : public ProgramTest {
 protected:
  std::vector<Row> Sim(const std::string& args, const std::string& out) {
    const ProgramResult r =
        Run("sim " + args + " --out " + (dir / out).string() + " --content " + content.string());
    EXPECT_EQ(r.status, 0) << r.err;
    return Rows(ReadFile(dir / out / "sim.csv"));
  }
};

// What the idle bot makes of each template: the first three ask for no steering; from the
// fourth on the middle of the track holds a hole, a hazard, a trap or a fail zone that empties
// the column or stops it, where steering gets round.
constexpr int kIdleWinsUpTo = 3;

TEST_F(LevelSetTest, EveryTemplateOnceWithEachBot) {
  const int kTemplates = int(LevelTemplates(content));
  ASSERT_GE(kTemplates, 40);
  // One run from a new game, one attempt per level: the greedy bot spends what it earns as a
  // player would, the idle bot never does.
  const std::string levels = "--levels " + std::to_string(kTemplates) + " --block " +
                             std::to_string(kTemplates) + " --tries 1 --seed 11";
  const std::vector<Row> greedy = Sim(levels + " --bot greedy", "greedy");
  const std::vector<Row> idle = Sim(levels + " --bot idle", "idle");
  ASSERT_EQ(greedy.size(), size_t(kTemplates));
  ASSERT_EQ(idle.size(), size_t(kTemplates));
  int greedyWins = 0;
  long greedyReward = 0, idleReward = 0;
  for (int t = 0; t < kTemplates; ++t) {
    EXPECT_EQ(greedy[size_t(t)].templ, t) << "the hand-made levels come in order";
    EXPECT_EQ(idle[size_t(t)].templ, t);
    const bool idleWins = t < kIdleWinsUpTo;
    EXPECT_EQ(idle[size_t(t)].won, idleWins) << "the idle bot on template " << t;
    greedyWins += greedy[size_t(t)].won ? 1 : 0;
    greedyReward += greedy[size_t(t)].reward;
    idleReward += idle[size_t(t)].reward;
    if (idleWins) {
      EXPECT_GT(greedy[size_t(t)].reward, idle[size_t(t)].reward)
          << "steering pays on template " << t;
    }
  }
  EXPECT_GE(greedyWins * 10, kTemplates * 9) << "the greedy bot wins at least 90 %";
  EXPECT_GT(greedyReward, 4 * idleReward);
}

TEST_F(LevelSetTest, RandomLevelsVaryAndNoneComesBackWithinThree) {
  const std::vector<Row> rows = Sim("--levels 60 --block 60 --jobs 1 --bot greedy --seed 4", "run");
  // A lost level is played again on its template: one template per level.
  std::vector<int> templ(61, -1);
  for (const Row& r : rows) {
    ASSERT_GE(r.level, 1);
    ASSERT_LE(r.level, 60);
    if (templ[size_t(r.level)] >= 0) {
      EXPECT_EQ(templ[size_t(r.level)], r.templ) << "level " << r.level << " changed template";
    }
    templ[size_t(r.level)] = r.templ;
  }
  std::set<int> seen;
  for (int level = 21; level <= 60; ++level) {
    const int t = templ[size_t(level)];
    ASSERT_GE(t, 0) << "level " << level << " was not played";
    seen.insert(t);
    for (int back = 1; back <= 3; ++back)
      EXPECT_NE(templ[size_t(level - back)], t)
          << "template " << t << " on levels " << level - back << " and " << level;
  }
  EXPECT_GE(seen.size(), 10u);
}

}  // namespace
