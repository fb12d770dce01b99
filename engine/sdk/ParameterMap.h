#pragma once
// The parameter map of one statistics event: string keys in the order they were added, values
// that keep their type (text, 32-bit integer, boolean, single-precision number).
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace fl::sdk {

using ParameterValue = std::variant<std::string, std::int32_t, bool, float>;

class ParameterMap {
 public:
  using Entry = std::pair<std::string, ParameterValue>;

  // Adds a new key. Returns false and changes nothing when the key is already there: every
  // event builds its keys once, so a repeat is a caller's mistake, not a value to overwrite.
  bool Add(const std::string& key, ParameterValue value);
  // Replaces the value of a key in place (keeping its position), or adds the key at the end.
  void Set(const std::string& key, ParameterValue value);

  const ParameterValue* Find(const std::string& key) const;
  bool Contains(const std::string& key) const { return Find(key) != nullptr; }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // Keys in order; numbers that are floats come out as their short text value (0.99, not
  // 0.9900000095...), so the outbox reads like what was reported.
  nlohmann::ordered_json ToJson() const;

  // The value as text: integers in decimal, booleans as True or False, floats as FloatText.
  static std::string Text(const ParameterValue& value);

 private:
  std::vector<Entry> entries_;
};

}  // namespace fl::sdk
