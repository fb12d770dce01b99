#pragma once
// Real time for the window's frames: how long the last frame really took, and a wait that
// holds the game to its target frame rate (fl::Time::FrameRateFor: the default when unset).
#include <chrono>

namespace fl {

class FramePacer {
 public:
  // Seconds since the previous call; the first call gives one frame at the target rate. A
  // stall (a window being dragged, a debugger) counts at most 0.1 s, so what moves does not
  // leap ahead when the game comes back.
  double NextDelta(int targetFrameRate);
  // Sleeps until this frame's slot at the target rate has passed. A late frame does not make
  // the next ones hurry to catch up.
  void WaitForSlot(int targetFrameRate);

  static double FrameSeconds(int targetFrameRate);

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_{};
  Clock::time_point slot_{};
  bool started_ = false;
};

}  // namespace fl
