#pragma once
// The pointer (a finger or the mouse) and the screen, as game code reads them. Positions are in
// pixels with the origin at the bottom-left corner and y going up. Input sources (the window,
// a scripted track, the bot) feed it at the start of every frame.
#include "engine/core/Math.h"

namespace fl {

struct Screen {
  static inline int width = 1080;
  static inline int height = 1920;
};

class Input {
 public:
  // Button 0 is the primary pointer; other buttons never press headless.
  static bool GetMouseButtonDown(int button = 0) { return button == 0 && down_; }
  static bool GetMouseButton(int button = 0) { return button == 0 && held_; }
  static bool GetMouseButtonUp(int button = 0) { return button == 0 && up_; }
  static Vector3 mousePosition() { return {position_.x, position_.y, 0}; }
  // Where this frame's press went down (while GetMouseButtonDown holds), even when the pointer
  // moved on within the frame.
  static Vector2 pressPosition() { return pressPosition_; }

  // --- fed by input sources ---
  static void BeginFrame() { down_ = up_ = false; }
  static void Press(Vector2 at) {
    position_ = at;
    if (!held_) {
      down_ = true;
      pressPosition_ = at;
    }
    held_ = true;
  }
  static void Move(Vector2 to) { position_ = to; }
  static void Release() {
    if (held_) up_ = true;
    held_ = false;
  }
  static void Reset() {
    down_ = held_ = up_ = false;
    position_ = pressPosition_ = {0, 0};
  }

 private:
  static inline bool down_ = false, held_ = false, up_ = false;
  static inline Vector2 position_{0, 0};
  static inline Vector2 pressPosition_{0, 0};
};

}  // namespace fl
