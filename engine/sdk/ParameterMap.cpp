#include "engine/sdk/ParameterMap.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/sdk/FloatText.h"

namespace fl::sdk {

namespace {
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The whole text as a number. A standard library without floating-point from_chars (libc++ for
// wasm32) reads it with strtod, which agrees with it in the "C" locale the game never leaves.
bool ReadNumber(const std::string& text, double& number) {
#if defined(__cpp_lib_to_chars)
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
#else
  char* end = nullptr;
  number = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size();
#endif
}
}  // namespace

bool ParameterMap::Add(const std::string& key, ParameterValue value) {
  if (Contains(key)) return false;
  entries_.emplace_back(key, std::move(value));
  return true;
}

void ParameterMap::Set(const std::string& key, ParameterValue value) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.first == key; });
  if (it == entries_.end()) {
    entries_.emplace_back(key, std::move(value));
  } else {
    it->second = std::move(value);
  }
}

const ParameterValue* ParameterMap::Find(const std::string& key) const {
  for (const Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

nlohmann::ordered_json ParameterMap::ToJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  // Not a structured binding: clang before 16 cannot capture one in the lambdas below.
  for (const Entry& entry : entries_) {
    const std::string& key = entry.first;
    std::visit(Overloaded{
                   [&](const std::string& s) { json[key] = s; },
                   [&](std::int32_t i) { json[key] = i; },
                   [&](bool b) { json[key] = b; },
                   [&](float f) {
                     // Read back the short text so the line holds the number as reported.
                     const std::string text = FloatText(f);
                     double number = 0;
                     if (ReadNumber(text, number) && std::isfinite(number)) {
                       json[key] = number;
                     } else {
                       json[key] = text;  // NaN and infinities have no JSON number
                     }
                   },
               },
               entry.second);
  }
  return json;
}

std::string ParameterMap::Text(const ParameterValue& value) {
  return std::visit(Overloaded{
                        [](const std::string& s) { return s; },
                        [](std::int32_t i) { return std::to_string(i); },
                        [](bool b) { return std::string(b ? "True" : "False"); },
                        [](float f) { return FloatText(f); },
                    },
                    value);
}

}  // namespace fl::sdk
