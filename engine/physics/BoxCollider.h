#pragma once
// A box of `size` (full edge lengths, in the node's local space) around `center`.
#include "engine/physics/Collider.h"

namespace fl {

class BoxCollider final : public Collider {
  FL_TYPE(BoxCollider, Collider)
 public:
  Vector3 size{1, 1, 1};

  BoxCollider() : Collider(ShapeKey::Kind::Box) {}

  static void Reflect(TypeBuilder<BoxCollider>& t) { t.Field("size", &BoxCollider::size); }
};

}  // namespace fl
