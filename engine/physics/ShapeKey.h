#pragma once
// A collision shape as numbers, with the node's scale already applied. Colliders describe their
// shape this way; physics touches the Bullet shape only when the numbers change, and then
// reshapes it in place, so a collider that grows and shrinks stays where it is in the
// broadphase.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

class btCollisionShape;

namespace fl {

struct ShapeKey {
  enum class Kind : uint8_t { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  // Box: half extents. Sphere: x = radius. Capsule: x = radius, y = total height (caps included).
  Vector3 size{0.5f, 0.5f, 0.5f};
  int axis = 1;  // capsule: 0 = x, 1 = y, 2 = z

  bool operator==(const ShapeKey&) const = default;

  std::unique_ptr<btCollisionShape> Build() const;
  // Whether a shape built from `other` can take this key's numbers in place.
  bool SameKind(const ShapeKey& other) const {
    return kind == other.kind && (kind != Kind::Capsule || axis == other.axis);
  }
  // Gives `shape`, built from a key of the same kind, this key's numbers: afterwards it is the
  // very shape Build() would make.
  void Reshape(btCollisionShape& shape) const;
};

}  // namespace fl
