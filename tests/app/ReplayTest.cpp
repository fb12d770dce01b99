// `--record FILE` writes a run's input as an input track; `run --input FILE` plays it again to
// the same outcome, frame for frame, from the same (here: empty) data folder.
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

class ReplayTest : public ProgramTest {
 protected:
  ProgramResult Play(const std::string& args, const std::string& data) {
    return Run(args + " --data-dir " + (dir / data).string() + " --content " + content.string());
  }
  // Everything a run leaves that must come out the same: the lines of the levels, the store and
  // the outbox.
  struct Outcome {
    std::vector<std::string> levels;
    std::map<std::string, std::pair<std::string, std::string>> store;
    std::string statistics, attribution;
  };
  Outcome OutcomeOf(const ProgramResult& r, const std::string& data) {
    Outcome o;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("level ", 0) == 0) o.levels.push_back(line);
    o.store = StoreRows(dir / data / "prefs.sqlite");
    o.statistics = ReadFile(dir / data / "outbox/statistics.jsonl");
    o.attribution = ReadFile(dir / data / "outbox/attribution.jsonl");
    return o;
  }
  static void ExpectSame(const Outcome& a, const Outcome& b) {
    EXPECT_EQ(a.levels, b.levels);
    EXPECT_EQ(a.store, b.store);
    EXPECT_EQ(a.statistics, b.statistics);
    EXPECT_EQ(a.attribution, b.attribution);
  }
};

TEST_F(ReplayTest, ABotRunReplaysToTheSameLevelsStoreAndOutbox) {
  const std::string track = (dir / "bot.json").string();
  const ProgramResult recorded = Play("run --bot greedy --levels 3 --record " + track, "recorded");
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  const ProgramResult replayed = Play("run --input " + track, "replayed");
  ASSERT_EQ(replayed.status, 0) << replayed.err;

  const Outcome a = OutcomeOf(recorded, "recorded"), b = OutcomeOf(replayed, "replayed");
  ASSERT_EQ(a.levels.size(), 3u) << recorded.out;
  EXPECT_NE(a.statistics.find("level_finish"), std::string::npos);
  ExpectSame(a, b);
  // The track is what the bot did: its steering and the screens' controls by name (it takes
  // the wheel's bonus and spends it on the upgrade cards).
  const std::string text = ReadFile(track);
  for (const char* piece : {"\"frames\": ", "\"seed\": 0", "\"screen\": [1080, 1920]", "\"press\"",
                            "\"move\"", "\"release\"", "\"click\": \"StartButton\"",
                            "\"click\": \"ClaimButton\"", "\"click\": \"UpgradeSword\""})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  // Recording the replay gives the track back, byte for byte.
  const std::string again = (dir / "again.json").string();
  ASSERT_EQ(Play("run --input " + track + " --record " + again, "again").status, 0);
  EXPECT_EQ(ReadFile(again), text);
}

TEST_F(ReplayTest, ATrackPlaysOnTheScreenAndSeedItWasRecordedOn) {
  const std::string track = (dir / "small.json").string();
  const ProgramResult recorded =
      Play("run --bot greedy --levels 4 --seed 7 --screen 720x1280 --record " + track, "recorded");
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_NE(ReadFile(track).find("\"seed\": 7, \"screen\": [720, 1280]"), std::string::npos);
  const ProgramResult replayed = Play("run --input " + track, "replayed");
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  ExpectSame(OutcomeOf(recorded, "recorded"), OutcomeOf(replayed, "replayed"));
  // The screen matters: the same drags on a wider screen steer less (by the fourth level, the
  // first with a hole to steer round, it shows).
  const ProgramResult wide = Play("run --screen 1080x1920 --input " + track, "wide");
  ASSERT_EQ(wide.status, 0) << wide.err;
  EXPECT_NE(OutcomeOf(recorded, "recorded").levels, OutcomeOf(wide, "wide").levels);
}

TEST_F(ReplayTest, TheCasualBotPlaysTheSameRunOnTheSameSeedAndAnotherOnAnother) {
  // Its chances come from the run's seed alone: the same seed gives the same game, to the
  // store and the outbox; another seed, other hesitations and other mistakes.
  const std::string levels = "run --bot casual --levels 6 --seed ";
  const ProgramResult first = Play(levels + "5", "first"), again = Play(levels + "5", "again");
  const ProgramResult other = Play(levels + "6", "other");
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(again.status, 0) << again.err;
  ASSERT_EQ(other.status, 0) << other.err;
  const Outcome a = OutcomeOf(first, "first");
  ASSERT_EQ(a.levels.size(), 6u) << first.out;
  ExpectSame(a, OutcomeOf(again, "again"));
  EXPECT_NE(a.levels, OutcomeOf(other, "other").levels);
}

}  // namespace
