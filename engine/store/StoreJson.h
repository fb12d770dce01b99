#pragma once
// Store values as JSON, for the backends that keep them as text (the page's storage, the file of
// keys a closing store could not save): {"ints": {"Level": 3, ...}, "floats": {"speed": 5.5}}.
// A float that is not finite is written as the string "inf" or "-inf" (JSON has no such number).
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/store/StoreValue.h"

namespace fl::store {

using ValueMap = std::map<std::string, Value>;

// `values` as {"ints": {...}, "floats": {...}}.
nlohmann::json ValuesToJson(const ValueMap& values);
// Sets `key` to `value` in such a document, in whichever of the two it was before.
void PutValue(nlohmann::json* doc, const std::string& key, const Value& value);
// Reads a document ValuesToJson wrote into `values`. False when `doc` does not have that shape
// (not an object, "ints" or "floats" missing or not objects, other members): it is not ours.
// Single entries the game could never have written (a text, an int outside the int range, a key
// under both) are left out and described in `skipped`, one phrase each.
bool ValuesFromJson(const nlohmann::json& doc, ValueMap* values, std::vector<std::string>* skipped);

}  // namespace fl::store
