// `frostline run --audio-out FILE`: the run's sound as a WAV file, the same bytes for the same
// run, a file for every frame of it, and nothing else of the run changed by it.
#include <fstream>
#include <string>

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
  // What the run printed, the summary cut before its timing (" in 0.3 s (7097 frames/s)").
  static std::string Untimed(const std::string& out) {
    const size_t summary = out.rfind("summary:");
    const size_t timing = out.rfind(" in ");
    return summary != std::string::npos && timing > summary ? out.substr(0, timing) : out;
  }
  // The frames the run played, from its summary ("2204 frames in").
  static long Frames(const std::string& out) {
    const size_t end = out.rfind(" frames in ");
    const size_t start = out.rfind(' ', end - 1);
    EXPECT_NE(end, std::string::npos) << out;
    return end == std::string::npos ? 0 : std::stol(out.substr(start + 1, end - start - 1));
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
