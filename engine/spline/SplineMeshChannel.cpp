#include "engine/spline/SplineMeshChannel.h"

#include "engine/core/Json.h"

#include "engine/graphics/Primitives.h"

namespace fl {

const Mesh* SplineMeshChannel::Segment() const {
  if (const MeshRenderer* r = source.get())
    if (const auto& drawn = r->DrawnMesh()) return drawn.get();
  return PrimitiveMesh(mesh).get();
}

void FieldTraits<SplineMeshChannel>::Load(SplineMeshChannel& out, const Json& v, LoadContext& ctx) {
  if (!v.is_object()) ctx.Fail("a channel {\"mesh\", \"count\", \"scale\", \"offset\", ...}");
  // Loaded in place: a reference is filled in once the whole file is built.
  out = SplineMeshChannel{};
  for (auto it = v.begin(); it != v.end(); ++it) {
    LoadContext::Scope s(ctx, it.key());
    const std::string& key = it.key();
    if (key == "mesh")
      FieldTraits<PrimitiveType>::Load(out.mesh, it.value(), ctx);
    else if (key == "source")
      FieldTraits<Ref<MeshRenderer>>::Load(out.source, it.value(), ctx);
    else if (key == "count")
      FieldTraits<int>::Load(out.count, it.value(), ctx);
    else if (key == "scale")
      FieldTraits<Vector2>::Load(out.scale, it.value(), ctx);
    else if (key == "offset")
      FieldTraits<Vector2>::Load(out.offset, it.value(), ctx);
    else if (key == "rotation")
      FieldTraits<Quaternion>::Load(out.rotation, it.value(), ctx);
    else
      ctx.Fail("mesh, source, count, scale, offset or rotation");
  }
}

void FieldTraits<SplineMeshChannel>::Dump(const SplineMeshChannel& c, Json& out) {
  out = Json{{"mesh", Dumped(c.mesh)},     {"source", Dumped(c.source)},
             {"count", c.count},           {"scale", Dumped(c.scale)},
             {"offset", Dumped(c.offset)}, {"rotation", Dumped(c.rotation)}};
}

}  // namespace fl
