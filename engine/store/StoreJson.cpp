#include "engine/store/StoreJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace fl::store {
namespace {

nlohmann::json FloatJson(float f) {
  if (std::isfinite(f)) return double(f);
  return f > 0 ? "inf" : "-inf";
}

std::optional<float> JsonFloat(const nlohmann::json& j) {
  if (j.is_number()) {
    const double d = j.get<double>();
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return float(d);
  }
  if (j == "inf") return std::numeric_limits<float>::infinity();
  if (j == "-inf") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

std::optional<int> JsonInt(const nlohmann::json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
    return int(u);
  }
  const auto i = j.get<std::int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
    return std::nullopt;
  return int(i);
}

}  // namespace

nlohmann::json ValuesToJson(const ValueMap& values) {
  nlohmann::json doc{{"ints", nlohmann::json::object()}, {"floats", nlohmann::json::object()}};
  for (const auto& [name, value] : values)
    PutValue(&doc, name, value);
  return doc;
}

void PutValue(nlohmann::json* doc, const std::string& key, const Value& value) {
  nlohmann::json& ints = (*doc)["ints"];
  nlohmann::json& floats = (*doc)["floats"];
  if (const int* i = std::get_if<int>(&value)) {
    floats.erase(key);
    ints[key] = *i;
  } else {
    ints.erase(key);
    floats[key] = FloatJson(std::get<float>(value));
  }
}

bool ValuesFromJson(const nlohmann::json& doc, ValueMap* values,
                    std::vector<std::string>* skipped) {
  if (!doc.is_object() || doc.size() != 2) return false;
  const auto ints = doc.find("ints"), floats = doc.find("floats");
  if (ints == doc.end() || floats == doc.end() || !ints->is_object() || !floats->is_object())
    return false;
  values->clear();
  for (const auto& [name, v] : ints->items()) {
    if (const std::optional<int> i = JsonInt(v))
      values->emplace(name, *i);
    else
      skipped->push_back("'" + name + "' (not an int)");
  }
  for (const auto& [name, v] : floats->items()) {
    const std::optional<float> f = JsonFloat(v);
    if (!f)
      skipped->push_back("'" + name + "' (not a float)");
    else if (!values->emplace(name, *f).second)
      skipped->push_back("'" + name + "' as a float (it is an int too)");
  }
  return true;
}

}  // namespace fl::store
