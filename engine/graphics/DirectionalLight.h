#pragma once
// Sunlight: parallel rays along its object's forward (+z) axis, plus an even ambient light so
// the faces turned away from the sun keep their colour.
#include "engine/core/Component.h"

namespace fl {

class DirectionalLight final : public Component {
  FL_TYPE(DirectionalLight, Component)
 public:
  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1;
  Color ambient{0.45f, 0.48f, 0.55f, 1};

  static void Reflect(TypeBuilder<DirectionalLight>& t) {
    t.Field("color", &DirectionalLight::color)
        .Field("intensity", &DirectionalLight::intensity)
        .Field("ambient", &DirectionalLight::ambient);
  }
};

}  // namespace fl
