// What `run` prints for a person: the game's events, a line per level and a summary; the rest of
// the log only when asked. What the game does (its outbox) does not depend on what is printed.
#include <regex>
#include <string>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

class RunLogTest : public ProgramTest {
 protected:
  ProgramResult TwoLevels(const std::string& data, const std::string& extra = "") {
    return Run("run --bot greedy --levels 2 --data-dir " + (dir / data).string() + " --content " +
               content.string() + extra);
  }
  static bool Has(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
  }
};

TEST_F(RunLogTest, ByDefaultTheGamesEventsALinePerLevelAndASummary) {
  const ProgramResult r = TwoLevels("quiet");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* line : {"Start event\n", "you won\n", "Victory event\n", "level 1 won: ",
                           "level 2 won: ", "summary: 2 levels (2 won, 0 lost), saved money "})
    EXPECT_TRUE(Has(r.out, line)) << line << " missing from\n" << r.out;
  for (const char* chatter : {"Haptic pulse", "haptic\n", "[ANALYTICS]", "[INTEGRATION]"})
    EXPECT_FALSE(Has(r.out, chatter)) << chatter << " printed without --verbose";
  EXPECT_EQ(r.err, "") << "no progress line when stderr is not a terminal";
  // The summary ends the output, after the last level's line.
  EXPECT_LT(r.out.find("level 2 won: "), r.out.find("summary: "));
  EXPECT_EQ(r.out.find("summary: "), r.out.rfind('\n', r.out.size() - 2) + 1);
}

TEST_F(RunLogTest, VerbosePrintsEveryLineAndTheGameDoesTheSame) {
  const ProgramResult quiet = TwoLevels("quiet");
  const ProgramResult verbose = TwoLevels("verbose", " --verbose");
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  ASSERT_EQ(verbose.status, 0) << verbose.err;
  for (const char* line : {"Haptic pulse: ", "haptic\n", "[ANALYTICS] -> LevelStart",
                           "[INTEGRATION] -> Run", "Start event\n", "level 2 won: "})
    EXPECT_TRUE(Has(verbose.out, line)) << line << " missing from the verbose log";
  // Printing less changes nothing the game does.
  for (const char* outbox : {"outbox/statistics.jsonl", "outbox/attribution.jsonl"}) {
    EXPECT_EQ(ReadFile(dir / "quiet" / outbox), ReadFile(dir / "verbose" / outbox)) << outbox;
    EXPECT_FALSE(ReadFile(dir / "quiet" / outbox).empty()) << outbox;
  }
}

// Warnings and errors are for the person at the terminal, on stderr; stdout keeps only what the
// game does, so it can be read by a script or compared with another run.
TEST_F(RunLogTest, WarningsGoToStderrOnly) {
  fs::create_directories(dir / "damaged");
  std::ofstream(dir / "damaged" / "prefs.sqlite") << "this is not a database";
  const ProgramResult r = TwoLevels("damaged");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.err, "Warning: ")) << r.err;
  EXPECT_TRUE(Has(r.err, "prefs.sqlite")) << r.err;
  EXPECT_FALSE(Has(r.out, "Warning")) << r.out;
  for (const char* line : {"Start event\n", "level 1 won: ", "level 2 won: ", "summary: "})
    EXPECT_TRUE(Has(r.out, line)) << line << " missing from\n" << r.out;
}

// The summary's money is what the save holds at the end, the wheel's bonus after the last level
// included; the rewards of the levels are named as such.
TEST_F(RunLogTest, TheSummarysMoneyIsTheSavedMoney) {
  const ProgramResult r = TwoLevels("summary");
  ASSERT_EQ(r.status, 0) << r.err;
  long rewards = 0;
  const std::regex reward("reward (\\d+),");
  for (auto m = std::sregex_iterator(r.out.begin(), r.out.end(), reward);
       m != std::sregex_iterator(); ++m)
    rewards += std::stol((*m)[1]);
  std::smatch summary;
  ASSERT_TRUE(std::regex_search(r.out, summary, std::regex("summary: .*money (\\d+)(.*)")))
      << r.out;
  EXPECT_EQ(summary[1], StoreRows(dir / "summary" / "prefs.sqlite").at("Money").second)
      << summary[0];
  EXPECT_TRUE(Has(summary[2], "level rewards " + std::to_string(rewards))) << summary[0];
}

}  // namespace
