#pragma once
// What every store back end agrees on about a stored value: an int or a float, when a new value
// counts as a change, and how a value is read with the other type.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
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

using Values = std::unordered_map<std::string, Value>;

// A key read as an int or a float, whichever type it holds; `fallback` when it is absent.
inline int IntOf(const Values& values, const std::string& key, int fallback) {
  const auto found = values.find(key);
  if (found == values.end()) return fallback;
  if (const int* i = std::get_if<int>(&found->second)) return *i;
  return FloatToInt(std::get<float>(found->second), fallback);
}
inline float FloatOf(const Values& values, const std::string& key, float fallback) {
  const auto found = values.find(key);
  if (found == values.end()) return fallback;
  if (const int* i = std::get_if<int>(&found->second)) return static_cast<float>(*i);
  return std::get<float>(found->second);
}

}  // namespace fl::store
