#include "engine/core/EulerCache.h"

#include <bit>

namespace fl {

const Quaternion& EulerCache::Rotation(const Vector3& degrees) {
  bool changed = !filled_;
  for (int axis = 0; axis < 3; ++axis) {
    const uint32_t bits = std::bit_cast<uint32_t>(degrees[axis]);
    if (filled_ && bits == bits_[size_t(axis)]) continue;
    bits_[size_t(axis)] = bits;
    turns_[size_t(axis)] = math::AxisTurn(degrees[axis], axis);
    changed = true;
  }
  filled_ = true;
  // The same product, in the same order, as math::Euler.
  if (changed) rotation_ = turns_[1] * turns_[0] * turns_[2];
  return rotation_;
}

}  // namespace fl
