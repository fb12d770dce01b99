#include "engine/sdk/ParameterMap.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/sdk/FloatText.h"

namespace fl::sdk {

namespace {
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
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
                     auto [end, error] =
                         std::from_chars(text.data(), text.data() + text.size(), number);
                     if (error == std::errc() && end == text.data() + text.size() &&
                         std::isfinite(number)) {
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
