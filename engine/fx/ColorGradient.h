#pragma once
// A colour that changes over a particle's life: keys of (time in [0, 1], RGBA colour), blended
// in a straight line between neighbours and held before the first and after the last. Alpha is
// part of every key, so one gradient fades as well as tints. Without keys it is plain white,
// which leaves the start colour as it is.
//
// Content writes a list of colours, spread evenly over the life (["#FFFFFF", "#FFFFFF00"] fades
// out: the start/end form), or of keys [{"time": 0, "color": "#FF0000"}, ...].
#include <vector>

#include "engine/core/FieldTraits.h"

namespace fl {

class ColorGradient {
 public:
  struct Key {
    float time = 0;
    Color color;
    bool operator==(const Key&) const = default;
  };

  ColorGradient() = default;
  // Keys are sorted by time here, so code may list them in any order.
  explicit ColorGradient(std::vector<Key> keys);
  // From `start` at 0 to `end` at 1.
  static ColorGradient StartEnd(const Color& start, const Color& end);

  Color Evaluate(float t) const;
  bool empty() const { return keys_.empty(); }
  const std::vector<Key>& keys() const { return keys_; }
  bool operator==(const ColorGradient&) const = default;

 private:
  std::vector<Key> keys_;
};

template <>
struct FieldTraits<ColorGradient> {
  static void Load(ColorGradient& out, const Json& v, LoadContext& ctx);
  static void Dump(const ColorGradient& g, Json& out);
};

}  // namespace fl
