#include "engine/core/FieldTraits.h"

#include <cstdlib>

namespace fl {

void FieldTraits<Color>::Load(Color& out, const Json& v, LoadContext& ctx) {
  static const char* expected = "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"";
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      ctx.Fail(expected);
    auto channel = [&](size_t i) {
      return float(std::strtol(s.substr(i, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    return;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) ctx.Fail(expected);
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    LoadContext::Scope s(ctx, i);
    c[i] = detail::LoadNumber(v[i], ctx);
  }
  out = {c[0], c[1], c[2], c[3]};
}

}  // namespace fl
