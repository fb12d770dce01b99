#pragma once
// Everything a collider's own fields say to physics, read without a virtual call: the shape's
// numbers before the node's scale, the centre, the trigger flag and the object's layer. Physics
// keeps the last copy beside each collider; an equal copy, bit for bit, means the collider has
// nothing new to tell. Every sync reads every collider this way, so it is all inline. Internal.
#include <cstdint>

#include "engine/core/BitDifference.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ShapeKey.h"
#include "engine/physics/SphereCollider.h"

namespace fl {

struct ColliderFields {
  Vector3 center{0, 0, 0};
  // Box: size. Sphere: x = radius. Capsule: x = radius, y = height.
  Vector3 dimensions{0, 0, 0};
  int32_t direction = 0;  // capsule only
  int32_t layer = 0;
  uint32_t kindAndTrigger = 0;

  static ColliderFields Of(const Collider& collider) {
    ColliderFields f;
    f.Read(collider);
    return f;
  }
  // The same, in place.
  void Read(const Collider& collider);
  // Bit for bit: a value that compares unequal to itself (NaN) must not hide a change.
  bool operator==(const ColliderFields& other) const;

  ShapeKey::Kind kind() const { return ShapeKey::Kind(kindAndTrigger >> 1); }
  bool trigger() const { return kindAndTrigger & 1u; }
  // The shape for a node of this world scale.
  ShapeKey ShapeAt(const Vector3& lossyScale) const;
};

inline void ColliderFields::Read(const Collider& collider) {
  center = collider.center;
  layer = collider.gameObject().layer;
  kindAndTrigger = uint32_t(collider.shapeKind) << 1 | uint32_t(collider.isTrigger);
  direction = 0;
  switch (collider.shapeKind) {
    case ShapeKey::Kind::Box:
      dimensions = static_cast<const BoxCollider&>(collider).size;
      break;
    case ShapeKey::Kind::Sphere:
      dimensions = {static_cast<const SphereCollider&>(collider).radius, 0, 0};
      break;
    case ShapeKey::Kind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      dimensions = {capsule.radius, capsule.height, 0};
      direction = capsule.direction;
      break;
    }
  }
}

inline bool ColliderFields::operator==(const ColliderFields& other) const {
  return (bits::Differ(center, other.center) | bits::Differ(dimensions, other.dimensions) |
          uint32_t(direction ^ other.direction) | uint32_t(layer ^ other.layer) |
          (kindAndTrigger ^ other.kindAndTrigger)) == 0;
}

}  // namespace fl
