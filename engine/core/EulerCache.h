#pragma once
// math::Euler for one value that changes a little at a time, such as a bone an animator turns
// every frame: it keeps the turn of each axis from the previous call and works out again only
// the turns whose angle changed. A bone mostly swings about one axis while the other two hold
// still, and the sines and cosines of the turns are most of Euler's cost. The result is the
// same as math::Euler's, bit for bit: angles are compared by their bits, so -0 is not taken for
// 0 (their turns differ in sign).
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace fl {

class EulerCache {
 public:
  // Euler(degrees), stored into `out` (a bone's rotation): stored straight from the registers
  // that made it, where a returned quaternion would go through memory on the way, and the load
  // that reads it back would wait on the stores.
  void Rotation(const Vector3& degrees, Quaternion& out);

 private:
  // Brings the kept turn about one axis up to date and gives it; true when it changed.
  template <int Axis>
  bool Turn(float degrees, Quaternion& turn);

  std::array<uint32_t, 3> bits_{};
  std::array<Quaternion, 3> turns_{};
  Quaternion rotation_{1, 0, 0, 0};
  bool filled_ = false;
};

}  // namespace fl
