#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace fl {

FL_DEFINE_TYPE(CapsuleCollider)

ShapeKey CapsuleCollider::ShapeAt(const Vector3& lossyScale) const {
  const int axis = std::clamp(direction, 0, 2);
  const Vector3 s = glm::abs(lossyScale);
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  return {
      ShapeKey::Kind::Capsule, {std::abs(radius) * across, std::abs(height) * s[axis], 0}, axis};
}

}  // namespace fl
