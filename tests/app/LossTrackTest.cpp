// content/input/lose.json: a player wins the first four levels and then lets the column run
// down the middle of the fifth, into its hole, until it is empty. The level is lost, reported as
// lost, and the loss screen's tap plays it again.
#include <string>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

class LossTrackTest : public ProgramTest {};

size_t Occurrences(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

TEST_F(LossTrackTest, RunningIntoAHoleLosesTheLevelAndTheTapReplaysIt) {
  const ProgramResult r =
      Run("run --verbose --input " + (content / "input/lose.json").string() + " --data-dir " +
          (dir / "data").string() + " --content " + content.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Occurrences(r.out, "Loss event"), 1u) << r.out;
  EXPECT_NE(r.out.find("level 5 lost: template 4, reward 0, units at the end 0"), std::string::npos)
      << r.out;
  const std::string outbox = ReadFile(dir / "data/outbox/statistics.jsonl");
  const std::string finish =
      "\"event\":\"level_finish\",\"params\":{\"ab_group\":\"\",\"level_number\":5";
  const size_t lost = outbox.find(finish);
  ASSERT_NE(lost, std::string::npos) << outbox;
  EXPECT_NE(outbox.find("\"result\":\"lose\"", lost), std::string::npos);
  // The tap reloads the same level: level 5 starts a second time and is still the one saved.
  EXPECT_EQ(
      Occurrences(outbox,
                  "\"event\":\"level_start\",\"params\":{\"ab_group\":\"\",\"level_number\":5"),
      2u);
  EXPECT_EQ(StoreRows(dir / "data/prefs.sqlite")["Level"].second, "5");
}

}  // namespace
