// A mistake on the command line ends the program at once with status 2 and a message that
// names what is wrong; nothing runs, nothing is written.
#include <ostream>
#include <string>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

struct Usage {
  const char* name;
  const char* args;
  const char* said;  // a fragment of the message on stderr
};

void PrintTo(const Usage& u, std::ostream* os) {
  *os << "frostline " << u.args;
}

class UsageTest : public ProgramTest, public ::testing::WithParamInterface<Usage> {};

TEST_P(UsageTest, ExitsWithTwoNamingTheMistake) {
  const Usage& u = GetParam();
  const ProgramResult r = Run(std::string(u.args) + " --data-dir " + (dir / "data").string());
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(u.said), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line:\n" << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(dir / "data")) << "a refused run wrote its data folder";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UsageTest,
    ::testing::Values(
        Usage{"UnknownOptionFirst", "--bogus", "unknown option --bogus"},
        Usage{"UnknownCommand", "walk", "unknown command walk"},
        Usage{"UnknownOptionOfRun", "run --bogus", "--bogus"},
        Usage{"NegativeFrames", "run --frames -5", "--frames: expects a whole number from 1"},
        Usage{"ZeroFrames", "run --frames 0", "--frames: expects a whole number from 1"},
        Usage{"ZeroLevels", "run --levels 0", "--levels: expects a whole number from 1"},
        Usage{"FramesWithJunk", "run --frames 10x", "--frames"},
        Usage{"SeedWithLetters", "run --seed 12abc", "--seed: expects a whole number from 0"},
        Usage{"SeedInHex", "run --seed 0x10", "--seed"},
        Usage{"SeedTooLarge", "run --seed 4294967296", "--seed"},
        Usage{"SeedNegative", "run --seed -1", "--seed"},
        Usage{"ScreenWithJunk", "run --screen 100x200px", "--screen: expects WxH"},
        Usage{"UnknownBot", "run --bot clever", "--bot: clever not in"},
        Usage{"LevelsNobodyCanFinish", "run --bot none --levels 2", "--levels 2 would never end"},
        Usage{"ScreenshotWithoutFrame", "run --screenshot shot.png", "needs one --at FRAME"},
        Usage{"RecordingIntoNoFolder", "run --record /no/such/folder/track.json",
              "--record: the folder /no/such/folder does not exist"},
        Usage{"SimWithNoJobs", "sim --jobs 0", "--jobs: expects a whole number from 1"},
        Usage{"SimWithoutABot", "sim --bot none", "--bot: none not in"},
        Usage{"SimZeroLevels", "sim --levels 0", "--levels"}),
    [](const ::testing::TestParamInfo<Usage>& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, HelpIsNoMistake) {
  for (const char* args : {"--help", "run --help", "sim --help"}) {
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.status, 0) << args << ": " << r.err;
    EXPECT_NE(r.out.find("--"), std::string::npos) << args << ": " << r.out;
  }
}

TEST_F(ProgramTest, VersionIsTheProjectsVersion) {
  const ProgramResult r = Run("--version");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_STRNE(FROSTLINE_VERSION, "");
  EXPECT_EQ(r.out.rfind(std::string("frostline ") + FROSTLINE_VERSION, 0), 0u) << r.out;
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line:\n" << r.out;
  EXPECT_EQ(r.err, "");
}

}  // namespace
