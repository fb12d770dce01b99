#pragma once
// The clock of a playing particle system: where it is in its cycle of `duration` seconds, and
// how many particles its rate and its bursts call for as the cycle goes by. It only counts;
// the system makes the particles. A looping cycle starts over at its end (rate and bursts
// again from the top); a single one stops there.
//
// Counts come from the time reached, not from adding up fractions each frame, so a rate of 10
// per second gives exactly 10 particles per second of cycle whatever the frame times.
#include <vector>

#include "engine/fx/ParticleBurst.h"

namespace fl {

class EmissionClock {
 public:
  struct Settings {
    float duration = 5;
    bool looping = true;
    float rateOverTime = 0;
    const std::vector<ParticleBurst>* bursts = nullptr;
  };

  // Shorter cycles are read as this long, so a cycle never ends twice within a frame forever.
  static constexpr double kMinDuration = 0.01;

  // Starts a cycle at time 0; returns the particles due at once (bursts at time 0).
  int Begin(const Settings& s);
  // Moves on by dt seconds; returns the particles due in that time. Nothing when not running.
  int Advance(const Settings& s, double dt);
  void Stop() { running_ = false; }

  bool running() const { return running_; }
  double time() const { return time_; }  // seconds into the current cycle

 private:
  void StartCycle(const Settings& s);
  // Particles due from the rate and the bursts up to time t of the cycle (not yet counted).
  int DueUpTo(const Settings& s, double t, double duration);

  double time_ = 0;
  long rateEmitted_ = 0;
  std::vector<int> burstsFired_;
  bool running_ = false;
};

}  // namespace fl
