#pragma once
// A world's clocks: frames, real seconds and scaled seconds since it began. Each frame advances
// them once, by the frame's real seconds times Time::timeScale (never below 0) for the scaled
// clock, and publishes them in the Time statics game code reads. The clocks add up in double
// precision; Time holds floats of them.
//
// Headless runs use a virtual clock: every frame lasts exactly 1 / Time::targetFrameRate real
// seconds (Time::FrameRate: the default rate when none is set).
#include <cstdint>

namespace fl {

class FrameClock {
 public:
  // The real seconds of a frame on the virtual clock.
  static double VirtualFrameSeconds();

  // Starts the next frame, `realDt` real seconds long.
  void Advance(double realDt);

  uint64_t frame() const { return frame_; }
  double scaledSeconds() const { return scaled_; }
  double realSeconds() const { return real_; }

 private:
  uint64_t frame_ = 0;
  double scaled_ = 0;
  double real_ = 0;
};

}  // namespace fl
