#pragma once
// A scripted input track: pointer presses, moves and releases and button clicks by frame.
//   {"events": [{"frame": 10, "click": "StartButton"}, {"frame": 30, "press": [540, 1200]},
//               {"frame": 31, "move": [600, 1200]}, {"frame": 40, "release": true}]}
// Positions are screen pixels from the bottom-left corner; clicks name the control's object.
//
// A recorded track (`--record`) also says what the run it came from played on, so that playing
// it again gives the same run frame for frame:
//   "frames": 5400         how many frames that run lasted (the track is over after them)
//   "seed": 0              its random seed
//   "screen": [1080, 1920] its screen size at the start
// and events for a window resized ({"frame": 90, "screen": [720, 1280]}) or minimised and
// restored ({"frame": 95, "pause": true}, {"frame": 140, "pause": false}).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace fl {
class World;
}

class InputScript {
 public:
  struct Event {
    int frame = 0;
    enum class Kind { Click, Press, Move, Release, Screen, Pause } kind = Kind::Click;
    std::string control;
    fl::Vector2 position{0, 0};  // pointer position, or the screen size for Screen
    bool paused = false;
  };
  struct ScreenSize {
    int width = 0, height = 0;
  };

  InputScript() = default;
  // Throws fl::ContentError naming the file and the JSON pointer of a bad event. Frames are
  // from 1 to the largest int; the file is read within the content limits (JsonFile).
  static InputScript Load(const std::filesystem::path& file);
  // The same from the text of a track; errors name `file`.
  static InputScript Parse(std::string_view text, const std::string& file);
  // Writes the track as Load reads it; false when the file cannot be written.
  bool Save(const std::filesystem::path& file) const;

  // Feeds the engine's input with the events of this frame, in the order written.
  void Apply(fl::World& world, int frame);
  // Over after its recorded length, else once the frame of its last event has passed.
  bool Finished(int frame) const;

  const std::vector<Event>& events() const { return events_; }
  void Add(Event event) { events_.push_back(std::move(event)); }
  int frames() const { return frames_; }  // 0: not recorded
  void SetFrames(int frames) { frames_ = frames; }
  const std::optional<uint32_t>& seed() const { return seed_; }
  void SetSeed(uint32_t seed) { seed_ = seed; }
  const std::optional<ScreenSize>& screen() const { return screen_; }
  void SetScreen(ScreenSize size) { screen_ = size; }

 private:
  static InputScript FromJson(const nlohmann::json& j, const std::string& file);

  std::vector<Event> events_;  // sorted by frame, stable
  size_t next_ = 0;
  int frames_ = 0;
  std::optional<uint32_t> seed_;
  std::optional<ScreenSize> screen_;
};
