// Every try of every level template ends, won or lost, within a minute of level time, whoever
// plays: both bots, on several seeds. A level that never ends holds a bot until it gives up and
// restarts it, which the simulator reports as a failure; one that ends late shows in its row.
#include <string>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

constexpr double kMostSeconds = 60;  // of level time, for any try
constexpr int kFps = 60;

struct Player {
  const char* bot;
  int seed;
};

class EveryTryEndsTest : public ProgramTest, public ::testing::WithParamInterface<Player> {};

TEST_P(EveryTryEndsTest, EveryTemplateEndsWithinAMinute) {
  const Player& p = GetParam();
  const size_t templates = LevelTemplates(content);
  ASSERT_GE(templates, 5u);
  // One try at each level, so every template is played once, in order.
  const ProgramResult r =
      Run("sim --levels " + std::to_string(templates) + " --block " + std::to_string(templates) +
          " --jobs 1 --tries 1 --bot " + p.bot + " --seed " + std::to_string(p.seed) + " --out " +
          (dir / "sim").string() + " --content " + content.string());
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = CsvRows(ReadFile(dir / "sim/sim.csv"));
  ASSERT_EQ(rows.size(), templates + 1) << "a row per try after the header";
  for (size_t i = 1; i < rows.size(); ++i) {
    const auto& row = rows[i];
    // level,try,template,won,reward,units_at_end,money_after,in_a_row_k,game_seconds,frames,
    // bot,next_price,left_to_buy
    ASSERT_EQ(row.size(), 13u) << "row " << i;
    EXPECT_EQ(std::stoul(row[0]), i) << "level";
    EXPECT_EQ(row[1], "1") << "one try a level";
    EXPECT_EQ(std::stoul(row[2]), i - 1) << "template";
    const double seconds = std::stod(row[8]);
    const int frames = std::stoi(row[9]);
    EXPECT_LE(seconds, kMostSeconds) << "template " << row[2] << " ran " << seconds << " s";
    EXPECT_GE(frames, int(seconds * kFps) - 1) << "the try's frames hold its level time";
    // Its start and end screens add a little: the frames are the try's alone.
    EXPECT_LE(frames, int((seconds + kMostSeconds) * kFps)) << "template " << row[2];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bots, EveryTryEndsTest,
    ::testing::Values(Player{"greedy", 1}, Player{"greedy", 2}, Player{"greedy", 3},
                      Player{"greedy", 4}, Player{"greedy", 5}, Player{"greedy", 6},
                      Player{"idle", 1}, Player{"idle", 2}, Player{"idle", 3}, Player{"idle", 4}),
    [](const auto& info) {
      return std::string(info.param.bot) + "_seed" + std::to_string(info.param.seed);
    });

class IdleSimTest : public ProgramTest {};

TEST_F(IdleSimTest, CompletesWithoutFlagsAndCountsItsLosses) {
  // No other flags: a thousand levels, one try each, the files here.
  const ProgramResult r = Run("sim --bot idle");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rows = CsvRows(ReadFile(dir / "sim.csv"));
  ASSERT_EQ(rows.size(), 1001u) << "a row per level";
  size_t lost = 0;
  for (size_t i = 1; i < rows.size(); ++i)
    lost += rows[i].at(3) == "0" ? 1 : 0;  // won
  EXPECT_GT(lost, 0u);
  EXPECT_NE(r.out.find("1000 levels in 1000 tries (" + std::to_string(1000 - lost) +
                       " won at the end, " + std::to_string(lost) + " tries lost)"),
            std::string::npos)
      << r.out;
}

}  // namespace
