#pragma once
// The clock of a playing particle system: where it is in its cycle of `duration` seconds, and
// how many particles its rate and its bursts call for as the cycle goes by. It only counts;
// the system makes the particles. A looping cycle starts over at its end (rate and bursts
// again from the top); a single one stops there.
//
// The rate's fractions of a particle are carried from frame to frame (and across cycles), so 10
// per second gives 10 particles in every second whatever the frame times, and a rate changed
// while playing takes effect from then on, with no backlog.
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
  // Particles the rate makes in `span` seconds.
  int FromRate(const Settings& s, double span);
  // Bursts due up to time t of the cycle and not yet fired.
  int BurstsUpTo(const Settings& s, double t, double duration);

  double time_ = 0;
  double carry_ = 0;  // the rate's fraction of a particle not yet made
  std::vector<int> burstsFired_;
  bool running_ = false;
};

}  // namespace fl
