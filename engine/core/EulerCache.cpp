#include "engine/core/EulerCache.h"

#include <bit>

namespace fl {

template <int Axis>
bool EulerCache::Turn(float degrees, Quaternion& turn) {
  const uint32_t bits = std::bit_cast<uint32_t>(degrees);
  if (filled_ && bits == bits_[Axis]) {
    turn = turns_[Axis];
    return false;
  }
  bits_[Axis] = bits;
  turn = math::AxisTurn(degrees, Axis);
  turns_[Axis] = turn;
  return true;
}

void EulerCache::Rotation(const Vector3& degrees, Quaternion& out) {
  // The turns are used from locals, not read back from the members just written: loads that
  // wait on fresh stores cost more here than the products.
  Quaternion x, y, z;
  const bool xTurned = Turn<0>(degrees.x, x);
  const bool yTurned = Turn<1>(degrees.y, y);
  const bool zTurned = Turn<2>(degrees.z, z);
  filled_ = true;
  if (!(xTurned || yTurned || zTurned)) {
    out = rotation_;
    return;
  }
  // The same product, in the same order, as math::Euler.
  const Quaternion turned = y * x * z;
  rotation_ = turned;
  out = turned;
}

}  // namespace fl
