#pragma once
// Where a canvas is drawn, named in content as "screen", "world" or "label". A screen canvas
// covers the screen over the scene; a world canvas is a flat panel in the scene (a health bar),
// placed by its transform and hidden behind what stands in front of it; a label canvas names a
// point of the scene (a name, a price) and is drawn flat on the screen over the
// scene and under the screen interface, at a size that stays readable near and far.
#include "engine/core/FieldTraits.h"

namespace fl {

enum class CanvasRenderMode { Screen, World, Label };

template <>
struct FieldTraits<CanvasRenderMode> {
  static void Load(CanvasRenderMode& out, const Json& v, LoadContext& ctx) {
    const std::string name = detail::StringOf(v);
    if (name == "screen") {
      out = CanvasRenderMode::Screen;
    } else if (name == "world") {
      out = CanvasRenderMode::World;
    } else if (name == "label") {
      out = CanvasRenderMode::Label;
    } else {
      ctx.Fail("\"screen\", \"world\" or \"label\"");
    }
  }
  static void Dump(const CanvasRenderMode& v, Json& out) {
    detail::SetString(out, v == CanvasRenderMode::World   ? "world"
                           : v == CanvasRenderMode::Label ? "label"
                                                          : "screen");
  }
};

}  // namespace fl
