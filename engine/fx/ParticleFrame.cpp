#include "engine/fx/ParticleFrame.h"

#include <cstring>

#include "engine/core/Transform.h"

namespace fl {

void ParticleFrame::Update(const Transform& transform, bool inLocalSpace) {
  local = inLocalSpace;
  const glm::mat4 matrix = transform.localToWorldMatrix();
  // Compared by bits: equal values such as -0 and 0 need not give the same inverse.
  if (filled_ && std::memcmp(&matrix, &toWorld, sizeof matrix) == 0) return;
  filled_ = true;
  toWorld = matrix;
  toWorldLinear = glm::mat3(toWorld);
  invertible = glm::determinant(toWorldLinear) != 0;
  fromWorld = invertible ? glm::inverse(toWorld) : glm::mat4(1);
  fromWorldLinear = glm::mat3(fromWorld);
}

}  // namespace fl
