#pragma once
// Shows one of several variants at start-up: one entry of `options`, drawn at random, is
// activated; the others are left as they are (content keeps them inactive).
#include <vector>

#include "engine/core/Behaviour.h"

class EnableRandom : public fl::Behaviour {
  FL_TYPE(EnableRandom, fl::Behaviour)
 public:
  std::vector<fl::Ref<fl::GameObject>> options;

  void Awake() override;

  static void Reflect(fl::TypeBuilder<EnableRandom>& t) {
    t.Field("options", &EnableRandom::options);
  }
};
