#include "engine/render/FramePacer.h"

#include <algorithm>
#include <thread>

#include "engine/time/Time.h"

namespace fl {

namespace {
constexpr double kMaxDelta = 0.1;
}

double FramePacer::FrameSeconds(int targetFrameRate) {
  return 1.0 / Time::FrameRateFor(targetFrameRate);
}

double FramePacer::NextDelta(int targetFrameRate) {
  const Clock::time_point now = Clock::now();
  if (!started_) {
    started_ = true;
    last_ = slot_ = now;
    return FrameSeconds(targetFrameRate);
  }
  const double dt = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return std::clamp(dt, 0.0, kMaxDelta);
}

void FramePacer::WaitForSlot(int targetFrameRate) {
  const auto frame = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(FrameSeconds(targetFrameRate)));
  slot_ += frame;
  const Clock::time_point now = Clock::now();
  if (slot_ < now - frame) slot_ = now;
  std::this_thread::sleep_until(slot_);
}

}  // namespace fl
