#include "engine/physics/BoxCollider.h"

namespace fl {

FL_DEFINE_TYPE(BoxCollider)

ShapeKey BoxCollider::ShapeAt(const Vector3& lossyScale) const {
  return {ShapeKey::Kind::Box, glm::abs(size * lossyScale) * 0.5f, 1};
}

}  // namespace fl
