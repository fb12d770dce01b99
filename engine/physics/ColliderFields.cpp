#include "engine/physics/ColliderFields.h"

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace fl {

// No padding: the comparison below covers every byte and nothing else.
static_assert(sizeof(ColliderFields) == 9 * sizeof(uint32_t));

ColliderFields ColliderFields::Of(const Collider& collider) {
  ColliderFields f;
  f.center = collider.center;
  f.layer = collider.gameObject().layer;
  f.kindAndTrigger = uint32_t(collider.shapeKind) << 1 | uint32_t(collider.isTrigger);
  switch (collider.shapeKind) {
    case ShapeKey::Kind::Box:
      f.dimensions = static_cast<const BoxCollider&>(collider).size;
      break;
    case ShapeKey::Kind::Sphere:
      f.dimensions.x = static_cast<const SphereCollider&>(collider).radius;
      break;
    case ShapeKey::Kind::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      f.dimensions = {capsule.radius, capsule.height, 0};
      f.direction = capsule.direction;
      break;
    }
  }
  return f;
}

bool ColliderFields::operator==(const ColliderFields& other) const {
  return std::memcmp(this, &other, sizeof(ColliderFields)) == 0;
}

ShapeKey ColliderFields::ShapeAt(const Vector3& lossyScale) const {
  const Vector3 s = glm::abs(lossyScale);
  switch (kind()) {
    case ShapeKey::Kind::Box:
      return {ShapeKey::Kind::Box, glm::abs(dimensions * lossyScale) * 0.5f, 1};
    case ShapeKey::Kind::Sphere:
      return {
          ShapeKey::Kind::Sphere, {std::abs(dimensions.x) * std::max({s.x, s.y, s.z}), 0, 0}, 1};
    case ShapeKey::Kind::Capsule:
      break;
  }
  const int axis = std::clamp(int(direction), 0, 2);
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  return {ShapeKey::Kind::Capsule,
          {std::abs(dimensions.x) * across, std::abs(dimensions.y) * s[axis], 0},
          axis};
}

}  // namespace fl
