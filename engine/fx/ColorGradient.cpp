#include "engine/fx/ColorGradient.h"

#include "engine/core/Json.h"

#include <algorithm>

namespace fl {

ColorGradient::ColorGradient(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

ColorGradient ColorGradient::StartEnd(const Color& start, const Color& end) {
  return ColorGradient({{0, start}, {1, end}});
}

Color ColorGradient::Evaluate(float t) const {
  if (keys_.empty()) return {};
  if (!(t > keys_.front().time)) return keys_.front().color;
  if (t >= keys_.back().time) return keys_.back().color;
  // A handful of keys at most: a straight search beats anything cleverer.
  size_t i = 1;
  while (keys_[i].time < t)
    ++i;
  const Key& a = keys_[i - 1];
  const Key& b = keys_[i];
  const float span = b.time - a.time;
  return math::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
}

void FieldTraits<ColorGradient>::Load(ColorGradient& out, const Json& v, LoadContext& ctx) {
  static const char* expected = "a list of colours, or of keys {\"time\": 0..1, \"color\": colour}";
  if (v.is_null()) {
    out = ColorGradient();
    return;
  }
  if (!v.is_array()) ctx.Fail(expected);
  std::vector<ColorGradient::Key> keys(v.size());
  const bool keyed = !v.empty() && v[0].is_object();
  for (size_t i = 0; i < v.size(); ++i) {
    LoadContext::Scope s(ctx, i);
    ColorGradient::Key& key = keys[i];
    if (!keyed) {
      if (v[i].is_object()) ctx.Fail("a colour, like the entries before it");
      FieldTraits<Color>::Load(key.color, v[i], ctx);
      key.time = v.size() > 1 ? float(i) / float(v.size() - 1) : 0.0f;
      continue;
    }
    if (!v[i].is_object() || !v[i].contains("time") || !v[i].contains("color"))
      ctx.Fail("a key {\"time\": 0..1, \"color\": colour}, like the entries before it");
    for (auto it = v[i].begin(); it != v[i].end(); ++it) {
      LoadContext::Scope field(ctx, it.key());
      if (it.key() == "time") {
        FieldTraits<float>::Load(key.time, it.value(), ctx);
        if (key.time < 0 || key.time > 1) ctx.Fail("a time from 0 to 1");
      } else if (it.key() == "color") {
        FieldTraits<Color>::Load(key.color, it.value(), ctx);
      } else {
        ctx.Fail("time or color");
      }
    }
  }
  out = ColorGradient(std::move(keys));
}

void FieldTraits<ColorGradient>::Dump(const ColorGradient& g, Json& out) {
  out = Json::array();
  for (const ColorGradient::Key& k : g.keys())
    out.push_back({{"time", k.time}, {"color", Dumped(k.color)}});
}

}  // namespace fl
