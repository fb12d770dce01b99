// What the sound costs a frame: the mixer's share of one 60 Hz frame (800 frames of 48 kHz
// stereo) with every one of its 32 voices playing, each at a pitch of its own (so each is
// resampled), from mono or from stereo clips; and the whole end-of-frame step of the audio
// system with those voices and a sink that takes the samples. "percent_of_frame" is the time of
// one iteration as a percentage of a 60 Hz frame (16.7 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace {

constexpr size_t kFrameShare = fl::AudioMixer::kRate / 60;

// Ten seconds of a wobbling tone: no voice ends during a benchmark's run.
fl::AudioClip LongClip(int channels) {
  std::vector<float> s(size_t(fl::AudioMixer::kRate) * 10 * size_t(channels));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = float((i * 7919) % 2000) / 2000.0f - 0.5f;
  return fl::AudioClip(std::move(s), channels, fl::AudioMixer::kRate);
}

void StartAll(fl::AudioMixer& mixer, const fl::AudioClip& clip) {
  for (int v = 0; v < fl::AudioMixer::kVoices; ++v)
    mixer.Play(clip, 0.05f, 0.7f + 0.03f * float(v));
}

using Clock = std::chrono::steady_clock;

// The timed part of the run (the restarts left out), as a percentage of a 60 Hz frame per
// iteration.
void Report(benchmark::State& state, Clock::duration timed) {
  const double seconds = std::chrono::duration<double>(timed).count();
  state.counters["percent_of_frame"] =
      state.iterations() ? 100.0 * 60.0 * seconds / double(state.iterations()) : 0;
}

void BM_Mix32Voices(benchmark::State& state) {
  const fl::AudioClip clip = LongClip(int(state.range(0)));
  fl::AudioMixer mixer;
  std::vector<int16_t> out(kFrameShare * fl::AudioMixer::kChannels);
  StartAll(mixer, clip);
  int frames = 0;
  Clock::duration timed{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    mixer.Mix(out.data(), kFrameShare);
    benchmark::DoNotOptimize(out.data());
    timed += Clock::now() - t0;
    if (++frames == 300) {  // five seconds in: start again before anyone ends
      state.PauseTiming();
      StartAll(mixer, clip);
      frames = 0;
      state.ResumeTiming();
    }
  }
  if (mixer.playing() != fl::AudioMixer::kVoices) state.SkipWithError("a voice ended");
  Report(state, timed);
}
BENCHMARK(BM_Mix32Voices)->Arg(1)->Arg(2)->ArgName("channels");

class Keep final : public fl::AudioSink {
 public:
  void Write(const int16_t* samples, size_t frames) override {
    benchmark::DoNotOptimize(samples[frames - 1]);
  }
};

void BM_AudioSystemFrame(benchmark::State& state) {
  fl::World world;
  fl::ClipLibrary clips;
  clips.Add("tone", LongClip(1));
  fl::AudioSystem& audio =
      world.AddSystem<fl::AudioSystem>(std::move(clips), std::make_unique<Keep>());
  for (int v = 0; v < fl::AudioMixer::kVoices; ++v) {
    audio.Play("tone", 0.05f, 0.7f + 0.03f * float(v));
    audio.MixFrame();  // a clip starts once a frame
  }
  int frames = 0;
  Clock::duration timed{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    audio.MixFrame();
    timed += Clock::now() - t0;
    if (++frames == 200) {
      state.PauseTiming();
      for (int v = 0; v < fl::AudioMixer::kVoices; ++v) {
        audio.Play("tone", 0.05f, 0.7f + 0.03f * float(v));
        audio.MixFrame();
      }
      frames = 0;
      state.ResumeTiming();
    }
  }
  if (audio.mixer().playing() != fl::AudioMixer::kVoices) state.SkipWithError("a voice ended");
  Report(state, timed);
}
BENCHMARK(BM_AudioSystemFrame);

}  // namespace
