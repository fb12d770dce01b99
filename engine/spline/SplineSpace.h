#pragma once
// Which frame a spline's points are kept in. Local points ride with the computer's object (a
// strand laid on a cone moves with the cone); world points stay where they were put however the
// object moves. Content writes "local" or "world".
#include "engine/core/FieldTraits.h"

namespace fl {

enum class SplineSpace { World, Local };

template <>
struct FieldTraits<SplineSpace> {
  static void Load(SplineSpace& out, const Json& v, LoadContext& ctx);
  static void Dump(const SplineSpace& v, Json& out) {
    detail::SetString(out, v == SplineSpace::World ? "world" : "local");
  }
};

}  // namespace fl
