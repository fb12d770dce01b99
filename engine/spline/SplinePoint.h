#pragma once
// One control point of a spline: where the curve passes and how thick it is there (a size of 1
// draws the segment mesh as it is, 0.01 a thread). Content writes a point as
// {"position": [x, y, z], "size": s} or as a bare [x, y, z] of size 1.
#include "engine/core/FieldTraits.h"

namespace fl {

struct SplinePoint {
  Vector3 position{0, 0, 0};
  float size = 1;
  bool operator==(const SplinePoint&) const = default;
};

template <>
struct FieldTraits<SplinePoint> {
  static void Load(SplinePoint& out, const Json& v, LoadContext& ctx);
  static void Dump(const SplinePoint& p, Json& out);
};

}  // namespace fl
