#pragma once
// The two confetti emitters on the main camera, launched by a victory. On screens wider than
// 16:9 they move out in proportion so they stay at the edges.
#include "engine/core/Behaviour.h"

class Confetti : public fl::Behaviour {
  FL_TYPE(Confetti, fl::Behaviour)
 public:
  fl::Ref<fl::GameObject> right;
  fl::Ref<fl::GameObject> left;

  void Launch();

  static void Reflect(fl::TypeBuilder<Confetti>& t) {
    t.Field("right", &Confetti::right)
        .Field("left", &Confetti::left)
        .Operation("Launch", &Confetti::Launch);
  }
};
