#pragma once
// A ball around `center`. A non-uniform scale stretches it by its largest axis, so the ball
// always covers the scaled node.
#include "engine/physics/Collider.h"

namespace fl {

class SphereCollider final : public Collider {
  FL_TYPE(SphereCollider, Collider)
 public:
  float radius = 0.5f;

  SphereCollider() : Collider(ShapeKey::Kind::Sphere) {}

  static void Reflect(TypeBuilder<SphereCollider>& t) {
    t.Field("radius", &SphereCollider::radius);
  }
};

}  // namespace fl
