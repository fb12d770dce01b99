// What the column sounds like, heard in the WAV file the mix goes to: pick-ups and gains in
// quick succession climb in pitch and fall back after a pause, a lost unit sounds, and the sound
// switch silences everything, even a sound already playing.
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFileSink.h"
#include "tests/game/crowd/ColumnFixture.h"
#include "tests/support/Tone.h"

namespace columntest {
namespace {

constexpr int kRate = fl::AudioMixer::kRate;
constexpr size_t kPerFrame = kRate / 60;
// The up clip is one clear tone (scripts/sounds.py), played at pitch 0.7 for a pick-up and for
// a gain.
constexpr double kUpHz = 880 * 0.7;

class ColumnSoundTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    wav = std::filesystem::temp_directory_path() /
          ("fl_column_sound_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(getpid()) + ".wav");
    BuildColumnScene();
    crowd->upClip = "up";
    crowd->collectClip = "up";
    crowd->deathClip = "death";
    fl::AudioSystem::AddTo(*world, ContentDir(), std::make_unique<fl::WavFileSink>(wav));
    firstMixed = fl::Time::frameCount + 1;
  }
  void TearDown() override {
    std::filesystem::remove(wav);
    ColumnTest::TearDown();
  }

  // The sound so far, as the file holds it (left channel; the mix is mono on both sides).
  std::vector<int16_t> Heard() {
    auto* audio = world->GetSystem<fl::AudioSystem>();
    EXPECT_TRUE(audio->Finish());
    std::ifstream in(wav, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return fl::WavFile::Parse(bytes, wav.string()).samples;
  }
  // The first stream frame of game frame `frame`.
  size_t StartOf(int frame) const { return size_t(frame - firstMixed) * kPerFrame; }
  // A unit of the column takes its first sprinkles this frame.
  void Sprinkle(fl::GameObject* unit) {
    UnitOf(unit).SpawnParticle(unit->transform().position() + fl::Vector3(0, 1, 0));
  }

  std::filesystem::path wav;
  int firstMixed = 0;
};

// The pitch of each blip in `s` starting at the frames `at`, measured over its first 0.12 s
// (before the next one begins).
std::vector<double> BlipPitches(const std::vector<int16_t>& s, const std::vector<size_t>& at) {
  std::vector<double> hz;
  for (size_t start : at)
    hz.push_back(fltest::DominantHz(s, 2, kRate, start, start + size_t(0.12 * kRate), 400, 900));
  return hz;
}

// Three pick-ups 9 frames apart: each blip sounds higher than the one before, and one after a
// long pause is back at the first one's pitch.
TEST_F(ColumnSoundTest, PickUpsInQuickSuccessionRiseInPitch) {
  std::vector<int> at;
  for (int k = 1; k <= 4; ++k) {
    Frames(k == 4 ? 300 : 9);  // the fourth comes 5 s after the third
    at.push_back(fl::Time::frameCount + 1);
    onInput = [&, k](int) {
      if (fl::Time::frameCount == at.back()) Join("Picked" + std::to_string(k));
    };
    Frames(1);
  }
  Frames(20);
  const std::vector<int16_t> s = Heard();
  const std::vector<double> hz =
      BlipPitches(s, {StartOf(at[0]), StartOf(at[1]), StartOf(at[2]), StartOf(at[3])});
  EXPECT_NEAR(hz[0], kUpHz, 4);
  EXPECT_GT(hz[1], hz[0] + 8);
  EXPECT_GT(hz[2], hz[1] + 8);
  EXPECT_NEAR(hz[3], kUpHz, 4) << "the pitch did not ease back after the pause";
  EXPECT_EQ(fltest::Rms(s, 2, 0, StartOf(at[0])), 0) << "sound before the first pick-up";
}

// Toppings climb the same way, on from where the pick-ups left the pitch.
TEST_F(ColumnSoundTest, GainsClimbOnFromThePickUps) {
  const std::vector<fl::GameObject*> column = ColumnOf(4);  // three pick-ups: the pitch is up
  Frames(10);                                               // their blip is over
  const int gain = fl::Time::frameCount + 1;
  onInput = [&](int) {
    if (fl::Time::frameCount == gain) Sprinkle(column[1]);
  };
  Frames(20);
  const std::vector<int16_t> s = Heard();
  // Three steps up, eased back a little in the 10 frames since: more than a step above the base.
  EXPECT_GT(BlipPitches(s, {StartOf(gain)})[0], kUpHz * 1.06);
}

TEST_F(ColumnSoundTest, TheCapHoldsThePitch) {
  for (int i = 0; i < 40; ++i)
    crowd->PlaySound("", 1, 1, true);  // no clip, but the pitch climbs all the same
  EXPECT_FLOAT_EQ(crowd->soundPitch(), PlayerController::kPitchCap);
  crowd->PlaySound("", 1, 1, false);
  EXPECT_FLOAT_EQ(crowd->soundPitch(), PlayerController::kPitchCap) << "only pitchUp climbs";
}

TEST_F(ColumnSoundTest, ALostUnitSounds) {
  const std::vector<fl::GameObject*> column = ColumnOf(4);
  Frames(30);  // the pick-ups' blip is over
  const int lost = fl::Time::frameCount + 1;
  onInput = [&](int) {
    if (fl::Time::frameCount == lost) crowd->RemoveSoldier(column[2], false);
  };
  Frames(30);
  const std::vector<int16_t> s = Heard();
  EXPECT_EQ(fltest::Rms(s, 2, StartOf(lost - 10), StartOf(lost)), 0);
  EXPECT_GT(fltest::Rms(s, 2, StartOf(lost), StartOf(lost + 10)), 0.05);
}

// Switched off while a blip plays, the rest of it is cut; gains made while it is off are
// silent; switched on again, the next gain sounds.
TEST_F(ColumnSoundTest, TheSoundSwitchSilencesEverything) {
  const std::vector<fl::GameObject*> column = ColumnOf(4);
  Frames(30);  // the pick-ups' blip is over
  const int first = fl::Time::frameCount + 1;
  onInput = [&](int) {
    const int f = fl::Time::frameCount;
    if (f == first) Sprinkle(column[1]);
    if (f == first + 2) SceneController::sound = 1;
    if (f == first + 10) Sprinkle(column[2]);
    if (f == first + 20) SceneController::sound = 0;
    if (f == first + 25) Sprinkle(column[3]);
  };
  Frames(40);
  const std::vector<int16_t> s = Heard();
  EXPECT_EQ(fltest::Rms(s, 2, StartOf(first - 10), StartOf(first)), 0);
  EXPECT_GT(fltest::Rms(s, 2, StartOf(first), StartOf(first + 2)), 0.05);
  EXPECT_EQ(fltest::Rms(s, 2, StartOf(first + 2), StartOf(first + 25)), 0);
  EXPECT_GT(fltest::Rms(s, 2, StartOf(first + 25), StartOf(first + 27)), 0.05);
}

}  // namespace
}  // namespace columntest
