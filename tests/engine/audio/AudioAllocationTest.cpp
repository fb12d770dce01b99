// A frame of sound allocates nothing: clips asked for by name, voices started and stolen, the
// share mixed and handed to the sink, the master switched off and on.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Sound.h"
#include "engine/core/World.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Tone.h"

namespace fl {
namespace {

class Discard final : public AudioSink {
 public:
  void Write(const int16_t* samples, size_t frames) override { last = samples[frames - 1]; }
  int16_t last = 0;
};

TEST(AudioAllocationTest, AFrameOfSoundAllocatesNothing) {
  World world;
  ClipLibrary clips;
  const char* names[] = {"up", "hit", "down"};
  for (int i = 0; i < 3; ++i) {
    WavSound s;
    s.rate = 22050;
    s.samples = fltest::Sine(300.0 + 200 * i, 22050, 4000);
    clips.Add(names[i], AudioClip::Convert(s, AudioMixer::kRate));
  }
  AudioSystem& audio = world.AddSystem<AudioSystem>(std::move(clips), std::make_unique<Discard>());
  const std::string upClip = "up";  // as game code holds its clip names
  auto frame = [&](int i) {
    Sound::Play(upClip, 0.4f, 0.7f + 0.01f * float(i % 40));
    if (i % 3 == 0) Sound::Play("hit");
    if (i % 7 == 0) Sound::Play(names[i % 3], 1, 1.5f);
    if (i % 100 == 50) audio.SetMaster(false);
    if (i % 100 == 60) audio.SetMaster(true);
    world.Step();
  };
  for (int i = 0; i < 120; ++i)
    frame(i);
  const long before = fltest::AllocationCount();
  for (int i = 0; i < 600; ++i)
    frame(i);
  EXPECT_EQ(fltest::AllocationCount() - before, 0);
  EXPECT_GT(audio.framesMixed(), 600u * 800);
}

}  // namespace
}  // namespace fl
