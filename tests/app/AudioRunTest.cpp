// A bot's run with its sound mixed into a WAV file on the game's clock: frame n of the run is
// sound frames [800 (n - 1), 800 n). The sound is where the column gains and loses units, there
// is none before the level starts, and a saved sound switch that is off keeps the whole run
// silent, with the same game played.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/HeadlessGame.h"
#include "app/InputScript.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/WavFile.h"
#include "engine/core/World.h"
#include "engine/store/Store.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"
#include "game/icecream/IceCreamController.h"
#include "tests/support/Tone.h"

namespace {

namespace fs = std::filesystem;
constexpr size_t kPerFrame = fl::AudioMixer::kRate / 60;

// Where, frame by frame, the column grew during a level, lost a unit (not a soldier that went
// to lie in a bridge), and the level began.
class ColumnWatch final : public RunObserver {
 public:
  void FrameDone(int frame) override {
    auto* crowd = fl::FindObjectOfType<PlayerController>();
    const fl::ObjectId id = crowd ? crowd->id() : fl::ObjectId{};
    if (crowd && id == crowdId_ && SceneController::levelActive) {
      if (crowd->soldiers.size() > before_.size()) joins.push_back(frame);
      if (crowd->lastLeftLost() && LostAUnit(*crowd)) losses.push_back(frame);
    }
    if (SceneController::levelActive && start == 0) start = frame;
    before_ = crowd ? crowd->soldiers : std::vector<fl::Ref<fl::GameObject>>{};
    crowdId_ = id;
    frames = frame;
  }
  std::vector<int> joins, losses;
  int start = 0;
  int frames = 0;

 private:
  // An entry of the last frame's column is gone, and it was a unit (or is no more at all).
  bool LostAUnit(const PlayerController& crowd) const {
    for (const auto& was : before_) {
      const bool stays = std::any_of(crowd.soldiers.begin(), crowd.soldiers.end(),
                                     [&](const auto& r) { return r == was; });
      if (!stays && (!was || was->GetComponent<IceCreamController>())) return true;
    }
    return false;
  }

  std::vector<fl::Ref<fl::GameObject>> before_;
  fl::ObjectId crowdId_{};
};

class AudioRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("fl_audio_run_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // `levels` levels of the greedy bot (a hole on the fourth, a bridge on the seventh), in a
  // fresh data folder.
  std::vector<int16_t> Run(const std::string& name, ColumnWatch& watch, int levels,
                           int savedSound = 0) {
    RunOptions o;
    o.content = std::getenv("FROSTLINE_CONTENT");
    o.dataDir = dir / name;
    fs::create_directories(o.dataDir);
    o.bot = "greedy";
    o.levels = levels;
    o.memoryStore = true;
    o.audioOut = dir / (name + ".wav");
    if (savedSound != 0)
      o.startState = [savedSound](fl::Store& s) { s.SetInt("Sound", savedSound); };
    EXPECT_EQ(RunHeadless(o, &watch), 0);
    std::ifstream in(*o.audioOut, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const fl::WavSound s = fl::WavFile::Parse(bytes, o.audioOut->string());
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.rate, fl::AudioMixer::kRate);
    EXPECT_EQ(s.frames(), size_t(watch.frames) * kPerFrame) << "not 800 sound frames a frame";
    return s.samples;
  }
  // Loudness of frames [from, to) of the run.
  static double Loudness(const std::vector<int16_t>& s, int from, int to) {
    return fltest::Rms(s, 2, size_t(from - 1) * kPerFrame, size_t(to - 1) * kPerFrame);
  }

  fs::path dir;
};

TEST_F(AudioRunTest, UnitsJoiningAndLostSoundInTheirFramesAndNothingBeforeTheStart) {
  ColumnWatch watch;
  const std::vector<int16_t> s = Run("on", watch, 8);
  ASSERT_GT(watch.start, 1);
  ASSERT_FALSE(watch.joins.empty());
  ASSERT_FALSE(watch.losses.empty()) << "the run lost no unit: nothing to hear";
  EXPECT_EQ(Loudness(s, 1, watch.start), 0) << "sound before the level started";
  for (int f : watch.joins)
    EXPECT_GT(Loudness(s, f, f + 1), 0.01) << "a unit joined in frame " << f << " in silence";
  for (int f : watch.losses)
    EXPECT_GT(Loudness(s, f, f + 1), 0.01) << "a unit was lost in frame " << f << " in silence";
  std::cout << watch.joins.size() << " joins and " << watch.losses.size() << " losses heard in "
            << watch.frames << " frames\n";
}

TEST_F(AudioRunTest, ASavedSoundSwitchThatIsOffKeepsTheSameRunSilent) {
  ColumnWatch on, off;
  const std::vector<int16_t> loud = Run("on", on, 5);
  const std::vector<int16_t> quiet = Run("off", off, 5, 1);
  EXPECT_EQ(off.joins, on.joins) << "the switch changed the game";
  EXPECT_EQ(off.losses, on.losses) << "the switch changed the game";
  EXPECT_GT(fltest::Rms(loud, 2, 0, loud.size() / 2), 0.001);
  EXPECT_EQ(std::count(quiet.begin(), quiet.end(), int16_t(0)), std::ptrdiff_t(quiet.size()))
      << "sound with the switch off";
}

// A sound file that cannot be written fails the run, and the track of --record is still saved:
// each output is finished whatever became of the other.
TEST_F(AudioRunTest, ASoundFileThatCannotBeWrittenStillLeavesTheRecording) {
  ColumnWatch watch;
  RunOptions o;
  o.content = std::getenv("FROSTLINE_CONTENT");
  o.dataDir = dir / "data";
  fs::create_directories(o.dataDir);
  o.bot = "greedy";
  o.levels = 1;
  o.memoryStore = true;
  o.audioOut = dir;  // a folder: no file can be opened there
  o.recordFile = dir / "track.json";
  EXPECT_EQ(RunHeadless(o, &watch), 1);
  ASSERT_TRUE(fs::exists(*o.recordFile)) << "the recording was lost with the sound";
  const InputScript track = InputScript::Load(*o.recordFile);
  EXPECT_EQ(track.frames(), watch.frames);
  EXPECT_FALSE(track.events().empty());
}

}  // namespace
