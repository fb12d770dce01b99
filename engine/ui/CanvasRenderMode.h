#pragma once
// Where a canvas is drawn, named in content as "screen" or "world". A screen canvas covers the
// screen over the scene; a world canvas is a flat panel in the scene (a health bar, a label over
// a unit), placed by its transform and hidden behind what stands in front of it.
#include "engine/core/FieldTraits.h"

namespace fl {

enum class CanvasRenderMode { Screen, World };

template <>
struct FieldTraits<CanvasRenderMode> {
  static void Load(CanvasRenderMode& out, const Json& v, LoadContext& ctx) {
    const std::string name = detail::StringOf(v);
    if (name == "screen") {
      out = CanvasRenderMode::Screen;
    } else if (name == "world") {
      out = CanvasRenderMode::World;
    } else {
      ctx.Fail("\"screen\" or \"world\"");
    }
  }
  static void Dump(const CanvasRenderMode& v, Json& out) {
    detail::SetString(out, v == CanvasRenderMode::World ? "world" : "screen");
  }
};

}  // namespace fl
