#pragma once
// The built-in shapes a mesh renderer can draw, named in content as "box", "sphere", "capsule",
// "cylinder", "cone", "plane" or "none". Sizes follow what level designers expect: a unit box
// and a sphere of diameter 1; a capsule and a cylinder of radius 0.5 and height 2; a cone of
// radius 0.5 and height 1 with its tip up (+y) and its base at y = -0.5; a 1 x 1 plane in x-z
// facing +y. All are centred on the origin.
#include <optional>
#include <string_view>

#include "engine/core/FieldTraits.h"

namespace fl {

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Cone, Plane };

const char* PrimitiveName(PrimitiveType type);
std::optional<PrimitiveType> PrimitiveNamed(std::string_view name);

template <>
struct FieldTraits<PrimitiveType> {
  static void Load(PrimitiveType& out, const Json& v, LoadContext& ctx) {
    if (detail::IsString(v))
      if (auto type = PrimitiveNamed(detail::StringOf(v))) {
        out = *type;
        return;
      }
    ctx.Fail(
        "a shape: \"box\", \"sphere\", \"capsule\", \"cylinder\", \"cone\", \"plane\" or \"none\"");
  }
  static void Dump(const PrimitiveType& v, Json& out) { detail::SetString(out, PrimitiveName(v)); }
};

}  // namespace fl
