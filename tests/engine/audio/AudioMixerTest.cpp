#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/Tone.h"

namespace fl {
namespace {

constexpr int kRate = AudioMixer::kRate;

AudioClip Tone(double hz, double seconds, int rate = kRate, int channels = 1) {
  WavSound s;
  s.channels = channels;
  s.rate = rate;
  s.samples = fltest::Sine(hz, rate, size_t(seconds * rate), channels);
  return AudioClip::Convert(s, kRate);
}

std::vector<int16_t> Mixed(AudioMixer& mixer, size_t frames) {
  std::vector<int16_t> out(frames * AudioMixer::kChannels);
  mixer.Mix(out.data(), frames);
  return out;
}

// A clip recorded at another rate keeps its length and its pitch.
TEST(AudioClipTest, ConvertingTheRateKeepsLengthAndPitch) {
  const AudioClip clip = Tone(660, 0.5, 22050);
  EXPECT_EQ(clip.rate(), kRate);
  EXPECT_EQ(clip.frames(), size_t(kRate / 2));
  AudioMixer mixer;
  ASSERT_TRUE(mixer.Play(clip, 1, 1));
  const auto out = Mixed(mixer, kRate / 2);
  EXPECT_NEAR(fltest::DominantHz(out, 2, kRate, 0, out.size() / 2, 200, 2000), 660, 2);
}

struct PitchCase {
  float pitch;
  double hz;  // what a 1000 Hz tone sounds at
};

class PitchTest : public ::testing::TestWithParam<PitchCase> {};

// The tone is read faster or slower: its frequency scales with the pitch, and it ends sooner
// or later to match.
TEST_P(PitchTest, PitchScalesTheFrequencyAndTheLength) {
  const PitchCase c = GetParam();
  const AudioClip clip = Tone(1000, 0.4);
  AudioMixer mixer;
  ASSERT_TRUE(mixer.Play(clip, 1, c.pitch));
  const size_t lasts = size_t(0.4 * kRate / c.pitch);
  const auto out = Mixed(mixer, lasts + 2000);
  const double lo = c.hz * 0.7, hi = c.hz * 1.3;
  EXPECT_NEAR(fltest::DominantHz(out, 2, kRate, 0, lasts / 2, lo, hi), c.hz, 3);
  EXPECT_NEAR(fltest::DominantHz(out, 2, kRate, 0, lasts / 2, lo, hi, 1), c.hz, 3);
  EXPECT_GT(fltest::Rms(out, 2, lasts - 1000, lasts - 10), 0.1);
  EXPECT_EQ(fltest::Rms(out, 2, lasts + 10, lasts + 2000), 0) << "it played on past its end";
  EXPECT_EQ(mixer.playing(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchTest,
                         ::testing::Values(PitchCase{0.5f, 500}, PitchCase{0.7f, 700},
                                           PitchCase{1, 1000}, PitchCase{1.05f, 1050},
                                           PitchCase{1.6f, 1600}, PitchCase{2, 2000}),
                         [](const auto& info) { return "Pitch" + std::to_string(info.index); });

TEST(AudioMixerTest, VolumeScalesAndVoicesAdd) {
  const AudioClip clip = Tone(500, 0.2);
  AudioMixer one, two;
  one.Play(clip, 0.5f, 1);
  two.Play(clip, 0.5f, 1);
  two.Play(clip, 0.5f, 1);
  const auto a = Mixed(one, 4800), b = Mixed(two, 4800);
  const double full = 0.5 / std::sqrt(2.0);  // the tone's own RMS
  EXPECT_NEAR(fltest::Rms(a, 2, 0, 4800), full * 0.5, 0.005);
  EXPECT_NEAR(fltest::Rms(b, 2, 0, 4800), full, 0.005);
}

// A stereo clip keeps its sides apart.
TEST(AudioMixerTest, AStereoClipPlaysEachSideOnItsOwn) {
  WavSound s;
  s.channels = 2;
  s.rate = kRate;
  const auto left = fltest::Sine(400, kRate, 4800), right = fltest::Sine(900, kRate, 4800);
  for (size_t i = 0; i < left.size(); ++i) {
    s.samples.push_back(left[i]);
    s.samples.push_back(right[i]);
  }
  const AudioClip clip = AudioClip::Convert(s, kRate);
  AudioMixer mixer;
  mixer.Play(clip, 1, 1);
  const auto out = Mixed(mixer, 4800);
  EXPECT_NEAR(fltest::DominantHz(out, 2, kRate, 0, 4800, 100, 2000, 0), 400, 2);
  EXPECT_NEAR(fltest::DominantHz(out, 2, kRate, 0, 4800, 100, 2000, 1), 900, 2);
}

// With every voice busy, a new sound takes the voice that started longest ago; a voice that has
// played out is free again and taken before any is stolen.
TEST(AudioMixerTest, ANewSoundStealsTheOldestVoice) {
  const AudioClip a = Tone(300, 1), b = Tone(400, 1), c = Tone(500, 1), d = Tone(600, 1);
  const AudioClip blip = Tone(700, 0.01);
  AudioMixer mixer(3);
  ASSERT_TRUE(mixer.Play(a, 1, 1));
  ASSERT_TRUE(mixer.Play(b, 1, 1));
  ASSERT_TRUE(mixer.Play(c, 1, 1));
  ASSERT_TRUE(mixer.Play(d, 1, 1));
  EXPECT_EQ(mixer.playing(), 3);
  EXPECT_EQ(mixer.voiceClip(0), &d) << "the first started was not the one replaced";
  EXPECT_EQ(mixer.voiceClip(1), &b);
  EXPECT_EQ(mixer.voiceClip(2), &c);
  mixer.Play(a, 1, 1);  // b is the oldest now
  EXPECT_EQ(mixer.voiceClip(1), &a);

  AudioMixer spare(3);
  spare.Play(a, 1, 1);
  spare.Play(blip, 1, 1);
  spare.Play(c, 1, 1);
  Mixed(spare, 1000);  // the blip has played out
  EXPECT_EQ(spare.playing(), 2);
  spare.Play(d, 1, 1);
  EXPECT_EQ(spare.voiceClip(0), &a) << "a voice was stolen while one was free";
  EXPECT_EQ(spare.voiceClip(1), &d);
}

// Off: what plays stops at once, nothing starts, the stream is silent; on again, nothing that
// was cut off comes back.
TEST(AudioMixerTest, TheMasterSwitchSilencesEverything) {
  const AudioClip clip = Tone(440, 1);
  AudioMixer mixer;
  mixer.Play(clip, 1, 1);
  EXPECT_GT(fltest::Rms(Mixed(mixer, 2400), 2, 0, 2400), 0.1);
  mixer.SetMaster(false);
  EXPECT_EQ(mixer.playing(), 0);
  EXPECT_FALSE(mixer.Play(clip, 1, 1));
  EXPECT_EQ(fltest::Rms(Mixed(mixer, 2400), 2, 0, 2400), 0);
  mixer.SetMaster(true);
  EXPECT_EQ(fltest::Rms(Mixed(mixer, 2400), 2, 0, 2400), 0);
  EXPECT_TRUE(mixer.Play(clip, 1, 1));
  EXPECT_GT(fltest::Rms(Mixed(mixer, 2400), 2, 0, 2400), 0.1);
}

// Below the knee a sound passes as it is; many at once are bent towards full scale, never
// past it and never folding back.
TEST(AudioMixerTest, LoudSumsBendTowardsFullScaleWithoutClipping) {
  const AudioClip clip = Tone(200, 0.1);  // peaks at half of full scale
  AudioMixer one;
  one.Play(clip, 1, 1);
  const auto quiet = Mixed(one, 4800);
  EXPECT_NEAR(*std::max_element(quiet.begin(), quiet.end()), 16384, 2);
  AudioMixer many;
  for (int i = 0; i < 8; ++i)
    many.Play(clip, 1, 1);
  const auto loud = Mixed(many, 4800);
  EXPECT_GT(*std::max_element(loud.begin(), loud.end()), 32000);
  EXPECT_LE(*std::max_element(loud.begin(), loud.end()), 32767);
  EXPECT_GE(*std::min_element(loud.begin(), loud.end()), -32767);
  // The bent wave still rises where the tone rises: no sample wraps around.
  for (size_t i = 0; i + 1 < 60; ++i)  // the first rising quarter of the 200 Hz wave
    EXPECT_LE(loud[2 * i], loud[2 * (i + 1)]) << i;
}

TEST(AudioMixerTest, RefusesWhatItCannotPlay) {
  AudioMixer mixer;
  EXPECT_FALSE(mixer.Play(AudioClip(), 1, 1)) << "an empty clip";
  EXPECT_FALSE(mixer.Play(AudioClip(std::vector<float>(100, 0.5f), 1, 22050), 1, 1))
      << "a clip of another rate";
  EXPECT_FALSE(mixer.Play(Tone(440, 0.1), 1, 0)) << "a pitch of 0";
  EXPECT_EQ(mixer.playing(), 0);
}

}  // namespace
}  // namespace fl
