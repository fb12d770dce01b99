#pragma once
// A scripted input track: pointer presses, moves and releases and button clicks by frame.
//   {"events": [{"frame": 10, "click": "StartButton"}, {"frame": 30, "press": [540, 1200]},
//               {"frame": 31, "move": [600, 1200]}, {"frame": 40, "release": true}]}
// Positions are screen pixels from the bottom-left corner; clicks name the control's object.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

class InputScript {
 public:
  struct Event {
    int frame = 0;
    enum class Kind { Click, Press, Move, Release } kind = Kind::Click;
    std::string control;
    fl::Vector2 position{0, 0};
  };

  InputScript() = default;
  // Throws fl::ContentError naming the file and the JSON pointer of a bad event. Frames are
  // from 1 to the largest int; the file is read within the content limits (JsonFile).
  static InputScript Load(const std::filesystem::path& file);
  // The same from the text of a track; errors name `file`.
  static InputScript Parse(std::string_view text, const std::string& file);

  // Feeds the engine's input with the events of this frame, in the order written.
  void Apply(int frame);
  bool Finished(int frame) const { return events_.empty() || frame > events_.back().frame; }

 private:
  static InputScript FromJson(const nlohmann::json& j, const std::string& file);

  std::vector<Event> events_;  // sorted by frame, stable
  size_t next_ = 0;
};
