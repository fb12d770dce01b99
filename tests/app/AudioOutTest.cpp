// `frostline run --audio-out FILE`: the run's sound as a WAV file, the same bytes for the same
// run, a file for every frame of it, and nothing else of the run changed by it.
#include <fstream>
#include <regex>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

class AudioOutTest : public ProgramTest {
 protected:
  // Two levels of the greedy bot from a fresh data folder `name`, with any extra options.
  ProgramResult Play(const std::string& name, const std::string& extra) {
    return Run("run --bot greedy --levels 2 --data-dir " + (dir / name).string() + " --content " +
               content.string() + " " + extra);
  }
  // What the run printed, without the timing of its summary.
  static std::string Untimed(const std::string& out) {
    return std::regex_replace(out, std::regex(" in [0-9.]+ s \\([0-9]+ frames/s\\)"), "");
  }
  static long Frames(const std::string& out) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(out, m, std::regex("([0-9]+) frames in"))) << out;
    return m.empty() ? 0 : std::stol(m[1]);
  }
};

TEST_F(AudioOutTest, TheSameRunWritesTheSameSoundAndPlaysTheSameGame) {
  const ProgramResult silent = Play("plain", "");
  const ProgramResult a = Play("a", "--audio-out " + (dir / "a.wav").string());
  const ProgramResult b = Play("b", "--audio-out " + (dir / "b.wav").string());
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  const std::string wav = ReadFile(dir / "a.wav");
  EXPECT_EQ(ReadFile(dir / "b.wav"), wav) << "the same run sounded different";
  EXPECT_EQ(Untimed(a.out), Untimed(silent.out)) << "the sound changed the game";
  for (const char* f : {"outbox/statistics.jsonl", "outbox/attribution.jsonl"})
    EXPECT_EQ(ReadFile(dir / "a" / f), ReadFile(dir / "plain" / f)) << f;
  // 48 kHz stereo, 16-bit: 800 frames of 4 bytes for every frame of the run, after the header.
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(long(wav.size()) - 44, Frames(a.out) * 800 * 4);
  EXPECT_NE(wav.find_first_not_of('\0', 44), std::string::npos) << "the run was silent";
}

TEST_F(AudioOutTest, ABadSoundFileIsBadContent) {
  const fs::path broken = dir / "content";
  fs::copy(content, broken, fs::copy_options::recursive);
  std::ofstream(broken / "sounds" / "hit.wav") << "RIFF0000WAVEfmt ";
  const ProgramResult r =
      Run("run --frames 5 --data-dir " + (dir / "data").string() + " --content " + broken.string() +
          " --audio-out " + (dir / "x.wav").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("sounds/hit.wav"), std::string::npos) << r.err;
}

TEST_F(AudioOutTest, AFileInAFolderThatIsNotThereIsAUsageError) {
  const ProgramResult r = Play("data", "--audio-out " + (dir / "no" / "such" / "a.wav").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--audio-out"), std::string::npos) << r.err;
}

}  // namespace
