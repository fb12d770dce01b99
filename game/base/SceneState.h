#pragma once
// The scene controller's process-wide state, which lives across scene loads. It is kept here,
// below every library that reads it, and SceneController carries it under its own name
// (SceneController::levelActive and so on).
struct SceneState {
  static inline bool levelActive = false;  // a level is running
  static inline int level = 0;             // 1-based level number
  static inline float inARowK = 1;         // difficulty coefficient: scales enemy damage
  static inline int sound = 0;             // 0 = on
  static inline int vibr = 0;              // 0 = on; haptics only while 0

  // Whether the player lets the game pulse the phone.
  static bool HapticsOn() { return vibr == 0; }
};
