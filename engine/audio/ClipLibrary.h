#pragma once
// The game's sound clips by name: every content/sounds/NAME.wav, loaded at once and converted to
// the mixer's rate. Content names a clip by NAME ("up" for sounds/up.wav). A file that is not a
// sound the engine plays (see WavFile), is larger than any file may be (FileSizeLimit), lasts
// longer than kMaxSeconds, or leads out of the content folder through a symbolic link, is a
// ContentError naming the file.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace fl {

class ClipLibrary {
 public:
  // Clips are held whole at the mixer's rate, as floats: the file's size says little of that
  // (a file at the size limit at 1 kHz would be over four hours, 2.7 GB of samples). A sound of the
  // game lasts a second or two; 30 s of stereo is 11 MB.
  static constexpr double kMaxSeconds = 30;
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
