/*
 * Turns raw collider fields and a node's world scale into shape numbers, with absolute values so
 * that mirrored scales give no negative sizes.
 */
#include "engine/physics/ColliderFields.h"

#include <algorithm>

namespace fl {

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
  // With direction 1 and scale (2, 3, 1), radius 0.5 becomes 1 and height 2 becomes 6.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  return {ShapeKey::Kind::Capsule,
          {std::abs(dimensions.x) * across, std::abs(dimensions.y) * s[axis], 0},
          axis};
}

}  // namespace fl
