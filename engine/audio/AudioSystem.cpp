#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/PhaseOrder.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace fl {

AudioSystem::AudioSystem(World& world, ClipLibrary clips, std::unique_ptr<AudioSink> sink,
                         int voices)
    : world_(world),
      clips_(std::move(clips)),
      mixer_(voices),
      sink_(std::move(sink)),
      buffer_(kMaxShare * AudioMixer::kChannels) {
  hook_ = world.phases().Add(Phase::EndOfFrame, PhaseOrder::kMix, [this] { MixFrame(); });
  if (sink_) sink_->Switched(true);
}

AudioSystem& AudioSystem::AddTo(World& world, const std::filesystem::path& content,
                                std::unique_ptr<AudioSink> sink) {
  return world.AddSystem<AudioSystem>(ClipLibrary::Load(content, AudioMixer::kRate),
                                      std::move(sink));
}

AudioSystem::~AudioSystem() {
  Finish();
}

bool AudioSystem::Play(std::string_view clip, float volume, float pitch) {
  if (clip.empty()) return false;
  const AudioClip* found = clips_.Find(clip);
  if (!found) {
    if (unknown_.insert(std::string(clip)).second)
      Log::Warning("No sound clip \"" + std::string(clip) + "\" in " + ClipLibrary::kFolder + "/");
    return false;
  }
  const auto started = startedThisFrame_.begin() + long(startedCount_);
  if (std::find(startedThisFrame_.begin(), started, found) != started) return false;
  if (!mixer_.Play(*found, volume, pitch)) return false;
  if (startedCount_ < startedThisFrame_.size()) startedThisFrame_[startedCount_++] = found;
  return true;
}

void AudioSystem::SetMaster(bool on) {
  if (on == mixer_.master()) return;
  mixer_.SetMaster(on);
  if (sink_) sink_->Switched(on);
}

size_t AudioSystem::TakeShare() {
  if (!world_.realDeltaSource) {
    // Every frame lasts exactly 1 / fps: whole stream frames, the remainder carried in
    // integers so that nothing drifts however long the run.
    const int fps = Time::FrameRate();
    virtualCarry_ += AudioMixer::kRate;
    const int share = virtualCarry_ / fps;
    virtualCarry_ %= fps;
    return size_t(share);
  }
  const double exact = realCarry_ + double(Time::unscaledDeltaTime) * AudioMixer::kRate;
  const double whole = std::floor(exact);
  realCarry_ = exact - whole;
  return whole > 0 ? size_t(whole) : 0;
}

void AudioSystem::MixFrame() {
  startedCount_ = 0;
  size_t frames = TakeShare();
  while (frames > 0) {
    const size_t n = std::min(frames, kMaxShare);
    mixer_.Mix(buffer_.data(), n);
    if (sink_) sink_->Write(buffer_.data(), n);
    framesMixed_ += n;
    frames -= n;
  }
}

bool AudioSystem::Finish() {
  return !sink_ || sink_->Close();
}

}  // namespace fl
