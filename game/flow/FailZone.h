#pragma once
// A place on the track the leader must not reach: when the leader "Hand" enters this trigger
// while the level runs, the scene's LossWatcher declares the level lost (the watcher holds what
// a loss calls, since a level template cannot name the scene's objects). Units passing through
// it are not its business.
#include "engine/core/Behaviour.h"

class FailZone : public fl::Behaviour {
  FL_TYPE(FailZone, fl::Behaviour)
 public:
  void OnTriggerEnter(fl::Collider& other) override;

  static void Reflect(fl::TypeBuilder<FailZone>&) {}
};
