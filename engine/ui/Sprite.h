#pragma once
// A named picture. The renderer looks the name up in content/sprites; game logic only swaps
// names (switch icons), so the model needs no pixels.
#include <string>

#include "engine/core/FieldTraits.h"

namespace fl {

struct Sprite {
  std::string name;
  // The content file of a sprite name ("bar" is "sprites/bar.png").
  static std::string FileOf(const std::string& name) { return "sprites/" + name + ".png"; }
  bool operator==(const Sprite&) const = default;
  explicit operator bool() const { return !name.empty(); }
};

template <>
struct FieldTraits<Sprite> {
  static void Load(Sprite& out, const Json& v, LoadContext& ctx) {
    if (detail::IsNull(v)) {
      out = {};
      return;
    }
    if (!detail::IsString(v)) ctx.Fail("a sprite name or null");
    out.name = detail::StringOf(v);
    if (!out.name.empty()) ctx.Picture(Sprite::FileOf(out.name));
  }
  static void Dump(const Sprite& s, Json& out) {
    if (s.name.empty())
      detail::SetNull(out);
    else
      detail::SetString(out, s.name);
  }
};

}  // namespace fl
