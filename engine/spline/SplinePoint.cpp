#include "engine/spline/SplinePoint.h"

#include "engine/core/Json.h"

namespace fl {

void FieldTraits<SplinePoint>::Load(SplinePoint& out, const Json& v, LoadContext& ctx) {
  out = SplinePoint{};
  if (v.is_array()) {
    FieldTraits<Vector3>::Load(out.position, v, ctx);
    return;
  }
  if (!v.is_object()) ctx.Fail("a point: [x, y, z] or {\"position\", \"size\"}");
  for (auto it = v.begin(); it != v.end(); ++it) {
    LoadContext::Scope s(ctx, it.key());
    if (it.key() == "position")
      FieldTraits<Vector3>::Load(out.position, it.value(), ctx);
    else if (it.key() == "size")
      FieldTraits<float>::Load(out.size, it.value(), ctx);
    else
      ctx.Fail("position or size");
  }
}

void FieldTraits<SplinePoint>::Dump(const SplinePoint& p, Json& out) {
  out = Json{{"position", Dumped(p.position)}, {"size", p.size}};
}

}  // namespace fl
