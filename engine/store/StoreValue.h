#pragma once
// What every store back end agrees on about a stored value: an int or a float, when a new value
// counts as a change, and how a float is read as an int.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

namespace fl::store {

using Value = std::variant<int, float>;

inline bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const int* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
  // Bitwise, so that turning 0.0 into -0.0 still counts as a change worth saving.
  return std::bit_cast<std::uint32_t>(std::get<float>(a)) ==
         std::bit_cast<std::uint32_t>(std::get<float>(b));
}

// A float read as an int truncates toward zero, as a C cast would, and saturates at the int
// range instead of being undefined. An int read as a float is the nearest float.
inline int FloatToInt(float value, int fallback) {
  if (std::isnan(value)) return fallback;
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace fl::store
