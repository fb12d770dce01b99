#pragma once
// A named picture. The renderer looks the name up in content/sprites; game logic only swaps
// names (switch icons), so the model needs no pixels.
#include <string>

#include "engine/core/FieldTraits.h"

namespace fl {

struct Sprite {
  std::string name;
  bool operator==(const Sprite&) const = default;
  explicit operator bool() const { return !name.empty(); }
};

template <>
struct FieldTraits<Sprite> {
  static void Load(Sprite& out, const Json& v, LoadContext& ctx) {
    if (v.is_null()) {
      out = {};
      return;
    }
    if (!v.is_string()) ctx.Fail("a sprite name or null");
    out.name = v.get<std::string>();
  }
  static Json Dump(const Sprite& s) { return s.name.empty() ? Json() : Json(s.name); }
};

}  // namespace fl
