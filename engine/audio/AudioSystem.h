#pragma once
// The sound of one World: the clips, the mixer and the sink the stream goes to. At the end of
// every frame (Phase::EndOfFrame, after the routines waiting for it) it mixes the frame's share
// of the stream into the sink, so a sound played anywhere in a frame starts in that frame's
// share. On the virtual clock the share is exact: 48000 / 60 = 800 frames of the stream a game
// frame, so frame n of a headless run is sound frames [800 (n - 1), 800 n) of its WAV file, and
// the same run gives the same file. On the real clock (the window, the page) the share follows
// the frame's real length, the fractions carried over.
//
// A clip asked for again in the same frame plays once: ten objects that ask for the same sound
// in one frame make one sound, not one ten times as loud.
//
// A world without an AudioSystem plays nothing; game code reaches this one through Sound.
#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/FramePhases.h"
#include "engine/core/WorldSystem.h"

namespace fl {

class World;

class AudioSystem final : public WorldSystem {
 public:
  // The longest frame mixed in one piece; a longer one is mixed in pieces of this.
  static constexpr size_t kMaxShare = AudioMixer::kRate / 10;

  AudioSystem(World& world, ClipLibrary clips, std::unique_ptr<AudioSink> sink,
              int voices = AudioMixer::kVoices);
  ~AudioSystem() override;
  // The game's sound in `world`: every clip of the `content` folder, at the mixer's rate, mixed
  // into `sink`. Bad clips are a ContentError.
  static AudioSystem& AddTo(World& world, const std::filesystem::path& content,
                            std::unique_ptr<AudioSink> sink);

  // Starts the clip named `clip`; false when there is none of that name (a warning, once per
  // name; an empty name is no clip and says nothing), it already started this frame, or the
  // sound is switched off.
  bool Play(std::string_view clip, float volume, float pitch);
  // The master switch (on at first); the sink hears of every change.
  void SetMaster(bool on);
  bool master() const { return mixer_.master(); }

  // The end-of-frame hook; tests call it directly.
  void MixFrame();
  // Stream frames in this frame's share (moves the carried fraction on).
  size_t TakeShare();
  // Closes the sink: false when it could not take everything.
  bool Finish();

  const AudioMixer& mixer() const { return mixer_; }
  const ClipLibrary& clips() const { return clips_; }
  size_t framesMixed() const { return framesMixed_; }

 private:
  World& world_;
  ClipLibrary clips_;
  AudioMixer mixer_;
  std::unique_ptr<AudioSink> sink_;
  std::vector<int16_t> buffer_;
  int virtualCarry_ = 0;  // stream frames × fps not yet mixed, on the virtual clock
  double realCarry_ = 0;  // a fraction of a stream frame, on the real clock
  size_t framesMixed_ = 0;
  std::array<const AudioClip*, AudioMixer::kVoices> startedThisFrame_{};
  size_t startedCount_ = 0;
  std::set<std::string, std::less<>> unknown_;  // clip names warned about
  PhaseHook hook_;
};

}  // namespace fl
