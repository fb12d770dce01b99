#include "engine/fx/ParticleFrame.h"

#include <cstring>

#include "engine/core/Transform.h"

namespace fl {

void ParticleFrame::Update(const Transform& transform, bool local) {
  local_ = local;
  const glm::mat4 matrix = transform.localToWorldMatrix();
  // Compared by bits: equal values such as -0 and 0 need not give the same inverse.
  if (filled_ && std::memcmp(&matrix, &toWorld_, sizeof matrix) == 0) return;
  filled_ = true;
  toWorld_ = matrix;
  toWorldLinear_ = glm::mat3(toWorld_);
  invertible_ = glm::determinant(toWorldLinear_) != 0;
  fromWorld_ = invertible_ ? glm::inverse(toWorld_) : glm::mat4(1);
  fromWorldLinear_ = glm::mat3(fromWorld_);
}

}  // namespace fl
