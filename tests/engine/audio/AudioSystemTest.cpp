#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/Tone.h"

namespace fl {
namespace {

constexpr int kRate = AudioMixer::kRate;

// Keeps what it is given.
struct Capture {
  std::vector<int16_t> samples;
  std::vector<size_t> writes;  // frames per write
  std::vector<bool> switches;
  bool closed = false;
};

class CaptureSink final : public AudioSink {
 public:
  explicit CaptureSink(Capture& c) : c_(c) {}
  void Write(const int16_t* samples, size_t frames) override {
    c_.samples.insert(c_.samples.end(), samples, samples + frames * AudioMixer::kChannels);
    c_.writes.push_back(frames);
  }
  void Switched(bool on) override { c_.switches.push_back(on); }
  bool Close() override {
    c_.closed = true;
    return true;
  }

 private:
  Capture& c_;
};

class AudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    WavSound click;
    click.rate = kRate;
    click.samples = fltest::Sine(1000, kRate, 480);  // 10 ms
    ClipLibrary clips;
    clips.Add("click", AudioClip::Convert(click, kRate));
    audio = &world.AddSystem<AudioSystem>(std::move(clips), std::make_unique<CaptureSink>(got));
  }
  void TearDown() override { Time::Reset(); }

  // The first frame of the stream that is not silent, or the stream's length.
  size_t FirstSound() const {
    for (size_t i = 0; i < got.samples.size(); ++i)
      if (got.samples[i] != 0) return i / AudioMixer::kChannels;
    return got.samples.size() / AudioMixer::kChannels;
  }
  void PlayAtFrame(int frame) {
    hooks.push_back(world.phases().Add(Phase::Update, 0, [frame] {
      if (Time::frameCount == frame) Sound::Play("click");
    }));
  }

  World world;
  Capture got;
  AudioSystem* audio = nullptr;
  std::vector<PhaseHook> hooks;
};

// On the virtual clock every frame is 800 frames of the stream at 60 frames a second, and
// 1600 at 30: exactly, however long the run.
TEST_F(AudioSystemTest, EveryVirtualFrameMixesItsExactShare) {
  for (int i = 0; i < 600; ++i)
    world.Step();
  ASSERT_EQ(got.writes.size(), 600u);
  for (size_t n : got.writes)
    ASSERT_EQ(n, 800u);
  Time::targetFrameRate = 30;
  world.Step();
  EXPECT_EQ(got.writes.back(), 1600u);
  Time::targetFrameRate = 11;  // 48000 / 11 is not whole: the remainder is carried
  for (int i = 0; i < 11; ++i)
    world.Step();
  size_t second = 0;
  for (size_t i = got.writes.size() - 11; i < got.writes.size(); ++i) {
    EXPECT_TRUE(got.writes[i] == 4363 || got.writes[i] == 4364) << got.writes[i];
    second += got.writes[i];
  }
  EXPECT_EQ(second, size_t(kRate));
  EXPECT_EQ(audio->framesMixed(), 600u * 800 + 1600 + kRate);
}

TEST_F(AudioSystemTest, TheRealClockMixesTheFramesRealLength) {
  world.realDeltaSource = [] { return 1.0 / 144; };
  for (int i = 0; i < 144 * 3; ++i)
    world.Step();
  // Three seconds of frames, to within the fraction still carried.
  EXPECT_NEAR(double(audio->framesMixed()), 3.0 * kRate, 1.0);
  for (size_t n : got.writes)
    EXPECT_TRUE(n == 333 || n == 334) << n;
}

// A sound played during frame n starts within that frame's share of the stream.
TEST_F(AudioSystemTest, ASoundStartsInTheShareOfTheFrameThatPlayedIt) {
  PlayAtFrame(5);
  for (int i = 0; i < 10; ++i)
    world.Step();
  const size_t first = FirstSound();
  EXPECT_GE(first, 4u * 800);
  EXPECT_LT(first, 5u * 800);
  EXPECT_EQ(fltest::Rms(got.samples, 2, 5 * 800 + 480, got.samples.size() / 2), 0)
      << "the 10 ms click went on";
}

TEST_F(AudioSystemTest, TheMasterSwitchSilencesTheStreamAndTellsTheSink) {
  PlayAtFrame(2);
  PlayAtFrame(4);
  world.Step();
  audio->SetMaster(false);
  audio->SetMaster(false);  // no change: nothing to tell
  for (int i = 0; i < 5; ++i)
    world.Step();
  EXPECT_EQ(FirstSound(), got.samples.size() / 2) << "a sound played while switched off";
  audio->SetMaster(true);
  PlayAtFrame(7);
  world.Step();
  EXPECT_GT(fltest::Rms(got.samples, 2, 6 * 800, 7 * 800), 0.1);
  EXPECT_EQ(got.switches, (std::vector<bool>{true, false, true}));
}

TEST_F(AudioSystemTest, AnUnknownClipIsNamedOnceAndPlaysNothing) {
  std::vector<std::string> warnings;
  const int token = Log::AddListener([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Warning) warnings.push_back(m);
  });
  EXPECT_FALSE(audio->Play("klick", 1, 1));
  EXPECT_FALSE(audio->Play("klick", 1, 1));
  EXPECT_FALSE(audio->Play("", 1, 1));
  EXPECT_TRUE(audio->Play("click", 1, 1));
  Log::RemoveListener(token);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "No sound clip \"klick\" in sounds/");
}

// Asked for twice in one frame, a clip plays once; the next frame it may start again.
TEST_F(AudioSystemTest, AClipStartsOnceAFrame) {
  EXPECT_TRUE(audio->Play("click", 1, 1));
  EXPECT_FALSE(audio->Play("click", 1, 1.5f));
  EXPECT_EQ(audio->mixer().playing(), 1);
  world.Step();
  EXPECT_TRUE(audio->Play("click", 1, 1));
  EXPECT_EQ(audio->mixer().playing(), 1);  // the first 10 ms click played out within its frame
}

TEST_F(AudioSystemTest, FinishingClosesTheSink) {
  EXPECT_TRUE(audio->Finish());
  EXPECT_TRUE(got.closed);
}

TEST(SoundTest, AWorldWithoutAudioPlaysNothingAndSaysNothing) {
  World world;
  EXPECT_EQ(Sound::Output(), nullptr);
  Sound::Play("click");  // nothing to reach, nothing to fail
  Sound::SetOn(false);
}

}  // namespace
}  // namespace fl
