#pragma once
// One run of an effect, played on demand: Play() starts it (again from the start when it is
// already under way), Advance() moves it on by a frame's seconds, and share() says how far it
// is, 0 to 1, for one of the curves of Ease.h. When its time is up it stops by itself.
#include <algorithm>

namespace fl {

class Pulse {
 public:
  void Play(float seconds) {
    seconds_ = seconds;
    age_ = seconds > 0 ? 0 : -1;
  }
  void Stop() { age_ = -1; }
  void Advance(float dt) {
    if (age_ < 0) return;
    age_ += dt;
    if (age_ >= seconds_) age_ = -1;
  }
  bool playing() const { return age_ >= 0; }
  // How far the run is; 1 once it is over (or before it ever played), where every curve rests.
  float share() const { return playing() ? std::min(age_ / seconds_, 1.0f) : 1; }

 private:
  float age_ = -1;  // seconds since Play; < 0: not playing
  float seconds_ = 0;
};

}  // namespace fl
