#include "engine/core/FrameClock.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace fl {

namespace {
constexpr double kHeadlessFrameRate = 60;
}  // namespace

double FrameClock::VirtualFrameSeconds() {
  const double fps = Time::targetFrameRate > 0 ? Time::targetFrameRate : kHeadlessFrameRate;
  return 1.0 / fps;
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
