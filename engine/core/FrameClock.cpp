#include "engine/core/FrameClock.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace fl {

double FrameClock::VirtualFrameSeconds() {
  return 1.0 / Time::FrameRate();
}

void FrameClock::Advance(double realDt) {
  const double scale = std::max(0.0f, Time::timeScale);
  ++frame_;
  real_ += realDt;
  scaled_ += realDt * scale;
  Time::frameCount = int(frame_);
  Time::unscaledDeltaTime = float(realDt);
  Time::deltaTime = float(realDt * scale);
  Time::time = float(scaled_);
  Time::unscaledTime = Time::realtimeSinceStartup = float(real_);
}

}  // namespace fl
