#pragma once
// Everything a collider's own fields say to physics, read without a virtual call: the shape's
// numbers before the node's scale, the centre, the trigger flag and the object's layer. Physics
// keeps the last copy beside each collider; an equal copy, bit for bit, means the collider has
// nothing new to tell. Internal.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/ShapeKey.h"

namespace fl {

class Collider;

struct ColliderFields {
  Vector3 center{0, 0, 0};
  // Box: size. Sphere: x = radius. Capsule: x = radius, y = height.
  Vector3 dimensions{0, 0, 0};
  int32_t direction = 0;  // capsule only
  int32_t layer = 0;
  uint32_t kindAndTrigger = 0;

  static ColliderFields Of(const Collider& collider);
  // Bit for bit: a value that compares unequal to itself (NaN) must not hide a change.
  bool operator==(const ColliderFields& other) const;

  ShapeKey::Kind kind() const { return ShapeKey::Kind(kindAndTrigger >> 1); }
  bool trigger() const { return kindAndTrigger & 1u; }
  // The shape for a node of this world scale.
  ShapeKey ShapeAt(const Vector3& lossyScale) const;
};

}  // namespace fl
