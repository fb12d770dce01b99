#pragma once
// The frame clock as game code reads it. The world writes these once at the start of every
// frame; nothing else does.
namespace fl {

struct Time {
  static inline float deltaTime = 0;          // scaled frame time
  static inline float unscaledDeltaTime = 0;  // real frame time
  static inline float time = 0;               // scaled seconds since start
  static inline float unscaledTime = 0;       // real seconds since start
  static inline float realtimeSinceStartup = 0;
  static inline float timeScale = 1;
  static inline int frameCount = 0;
  static inline int targetFrameRate = -1;  // -1: the platform's default
  // The platform's default: what a headless run, the page and the window run at unless the game
  // sets a rate.
  static constexpr int kDefaultFrameRate = 60;

  // The frames a second that `target` asks for, the default when it is not a rate.
  static int FrameRateFor(int target) { return target > 0 ? target : kDefaultFrameRate; }
  // The frames a second the game asks for now.
  static int FrameRate() { return FrameRateFor(targetFrameRate); }

  static void Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = 0;
    timeScale = 1;
    frameCount = 0;
    targetFrameRate = -1;
  }
};

}  // namespace fl
