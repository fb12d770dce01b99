#pragma once
// Runs the Animators of one world in the animate phase, on the frame's scaled time: every
// enabled Animator on an active object, in the order they started to run. A world system made
// on demand by the first Animator that runs.
//
// An Animator that leaves during the phase (an event disabled or deactivated it) is skipped
// from then on; one that joins during it first runs in the next frame.
#include <vector>

#include "engine/core/FramePhases.h"
#include "engine/core/WorldSystem.h"

namespace fl {

class Animator;
class World;

class AnimatorSystem final : public WorldSystem {
 public:
  explicit AnimatorSystem(World& world);

  // Animators that run now.
  size_t count() const { return live_; }

  void Add(Animator& animator);
  void Remove(Animator& animator);

 private:
  void Animate();
  void Compact();

  std::vector<Animator*> animators_;  // null where one left; compacted between frames
  size_t live_ = 0;
  bool holes_ = false;
  bool running_ = false;
  PhaseHook hook_;
};

}  // namespace fl
