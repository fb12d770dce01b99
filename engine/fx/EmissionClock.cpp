#include "engine/fx/EmissionClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fl {

namespace {
// A step that crosses many short cycles counts this many of them and drops the rest.
constexpr int kMaxCyclesPerStep = 16;
// Keeps a count that should be whole (10/s for 0.3 s) from rounding down by one.
constexpr double kCountSlack = 1e-6;
}  // namespace

int EmissionClock::Begin(const Settings& s) {
  running_ = true;
  carry_ = 0;
  StartCycle(s);
  return BurstsUpTo(s, 0, std::max(double(s.duration), kMinDuration));
}

void EmissionClock::StartCycle(const Settings& s) {
  time_ = 0;
  burstsFired_.assign(s.bursts ? s.bursts->size() : 0, 0);
}

int EmissionClock::Advance(const Settings& s, double dt) {
  if (!running_ || !(dt > 0)) return 0;
  const double duration = std::max(double(s.duration), kMinDuration);
  double t = time_ + dt;
  int due = 0;
  for (int cycles = 0;; ++cycles) {
    const double end = std::min(t, duration);
    due += FromRate(s, end - time_) + BurstsUpTo(s, end, duration);
    time_ = end;
    if (t < duration) return due;
    if (!s.looping) {
      running_ = false;
      return due;
    }
    t -= duration;
    StartCycle(s);
    if (cycles == kMaxCyclesPerStep) t = std::fmod(t, duration);
  }
}

int EmissionClock::FromRate(const Settings& s, double span) {
  if (!(s.rateOverTime > 0) || !(span > 0)) return 0;
  carry_ += double(s.rateOverTime) * span;
  const double whole = std::floor(carry_ + kCountSlack);
  carry_ = std::max(0.0, carry_ - whole);
  // A rate beyond any particle budget still ends in a count an int can hold.
  return int(std::min(whole, double(std::numeric_limits<int>::max() / 2)));
}

int EmissionClock::BurstsUpTo(const Settings& s, double t, double duration) {
  int due = 0;
  if (!s.bursts) return due;
  for (size_t i = 0; i < s.bursts->size() && i < burstsFired_.size(); ++i) {
    const ParticleBurst& b = (*s.bursts)[i];
    const double interval = std::max(b.interval, ParticleBurst::kMinInterval);
    int& fired = burstsFired_[i];
    // A burst at the very end of a cycle belongs to no cycle: the next one's start is time 0.
    while ((b.cycles == 0 || fired < b.cycles) && b.time + fired * interval <= t &&
           b.time + fired * interval < duration) {
      due += b.count;
      ++fired;
    }
  }
  return due;
}

}  // namespace fl
