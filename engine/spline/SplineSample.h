#pragma once
// One cached sample of a spline's curve, in the space of its computer's points.
#include "engine/core/Math.h"

namespace fl {

struct SplineSample {
  Vector3 position{0, 0, 0};
  Vector3 direction{0, 0, 1};  // unit tangent, the way the curve runs
  Vector3 normal{0, 1, 0};     // unit, at right angles to direction: the curve's "up"
  float size = 1;              // the points' sizes, interpolated
  float distance = 0;          // along the curve from its first sample

  // To the curve's right when looking along it with normal up (left-handed, like the world).
  Vector3 right() const { return glm::cross(normal, direction); }
};

}  // namespace fl
