#pragma once
// Removes a scoop that no cone caught: it counts its own seconds down and destroys its object
// once they run out. A cone that catches the scoop removes this behaviour from it.
#include "engine/core/Behaviour.h"

class destroyMe : public fl::Behaviour {
  FL_TYPE(destroyMe, fl::Behaviour)
 public:
  float time = 3;  // seconds left

  void Update() override;

  static void Reflect(fl::TypeBuilder<destroyMe>& t) { t.Field("time", &destroyMe::time); }
};
