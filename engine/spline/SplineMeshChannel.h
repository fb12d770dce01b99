#pragma once
// One channel of a spline mesh: a segment mesh repeated `count` times along the curve, end to
// end, each copy stretched over an equal share of the curve's length.
//
// The segment is laid with its +z running along the curve, +x to the curve's right and +y along
// its normal (up), after `rotation` has turned it; the built-in cylinder and capsule stand on y,
// so they want "rotation": [90, 0, 0]. Across the curve it is scaled by `scale` times the points'
// sizes (interpolated), then moved off the curve by `offset` (not scaled by size, so a thread at a
// tapered end stays on the offset line).
//
// Content: {"mesh": "sphere", "count": 8, "scale": [1, 1], "offset": [0, 0],
// "rotation": [90, 0, 0], "source": {"asset": "templates/segment"}}, every key optional; a
// `source` (an object with a MeshRenderer, usually a template) lends its drawn mesh and
// replaces `mesh`.
#include "engine/core/FieldTraits.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/PrimitiveType.h"

namespace fl {

struct SplineMeshChannel {
  PrimitiveType mesh = PrimitiveType::Sphere;
  Ref<MeshRenderer> source;
  int count = 1;  // 0 or less: nothing
  Vector2 scale{1, 1};
  Vector2 offset{0, 0};
  Quaternion rotation{1, 0, 0, 0};

  // What is laid: the source's drawn mesh while it has one, else the shape's; null for none.
  const Mesh* Segment() const;
  bool operator==(const SplineMeshChannel&) const = default;
};

template <>
struct FieldTraits<SplineMeshChannel> {
  static void Load(SplineMeshChannel& out, const Json& v, LoadContext& ctx);
  static void Dump(const SplineMeshChannel& c, Json& out);
  static void Remap(SplineMeshChannel& c, const RemapTable& map) {
    FieldTraits<Ref<MeshRenderer>>::Remap(c.source, map);
  }
};

}  // namespace fl
