#pragma once
// A capsule around `center` along `direction` (0 = x, 1 = y, 2 = z). `height` is the whole
// length, caps included; a height below two radii leaves a ball.
#include "engine/physics/Collider.h"

namespace fl {

class CapsuleCollider final : public Collider {
  FL_TYPE(CapsuleCollider, Collider)
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

  CapsuleCollider() : Collider(ShapeKey::Kind::Capsule) {}

  static void Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
  }
};

}  // namespace fl
