#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace fl {

FL_DEFINE_TYPE(SphereCollider)

ShapeKey SphereCollider::ShapeAt(const Vector3& lossyScale) const {
  const Vector3 s = glm::abs(lossyScale);
  return {ShapeKey::Kind::Sphere, {std::abs(radius) * std::max({s.x, s.y, s.z}), 0, 0}, 1};
}

}  // namespace fl
