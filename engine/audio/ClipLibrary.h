#pragma once
// The game's sound clips by name: every content/sounds/NAME.wav, loaded at once and converted to
// the mixer's rate. Content names a clip by NAME ("up" for sounds/up.wav). A file that is not a
// sound the engine plays (see WavFile), is larger than kMaxBytes, or leads out of the content
// folder through a symbolic link, is a ContentError naming the file.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace fl {

class ClipLibrary {
 public:
  static constexpr size_t kMaxBytes = size_t(16) << 20;  // 16 MiB, as for any content file
  static constexpr const char* kFolder = "sounds";

  ClipLibrary() = default;
  // Every sounds/*.wav of `content`, at `rate`. No sounds folder: no clips.
  static ClipLibrary Load(const std::filesystem::path& content, int rate);

  void Add(std::string name, AudioClip clip);
  const AudioClip* Find(std::string_view name) const;
  size_t size() const { return clips_.size(); }
  const std::map<std::string, AudioClip, std::less<>>& clips() const { return clips_; }

 private:
  std::map<std::string, AudioClip, std::less<>> clips_;
};

}  // namespace fl
