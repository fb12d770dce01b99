#include "engine/store/BrowserBackend.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/core/Log.h"

// The page's storage, as the page's JavaScript (engine/web/site/frostline.js, or tests/web's node
// runner) hands it to the module. Strings cross as pointer and length in the module's memory.
#define FL_STORAGE_IMPORT(name) __attribute__((import_module("frostline"), import_name(#name)))
extern "C" {
// The stored value under `key` copied into `out` (at most `capacity` bytes). Returns its full
// length (call again with more room when it is larger), or -1 when nothing is stored.
FL_STORAGE_IMPORT(storage_read)
int32_t fl_storage_read(const char* key, int32_t keyLength, char* out, int32_t capacity);
// Replaces the value under `key` in one step. Returns 1 when the storage took it, 0 when it
// refused (full, switched off, a private window that keeps nothing).
FL_STORAGE_IMPORT(storage_write)
int32_t fl_storage_write(const char* key, int32_t keyLength, const char* value, int32_t length);
}

namespace fl {
namespace {

using store::Value;

std::optional<std::string> ReadStorage(const std::string& key) {
  std::string text(4096, '\0');
  for (;;) {
    const int32_t n =
        fl_storage_read(key.data(), int32_t(key.size()), text.data(), int32_t(text.size()));
    if (n < 0) return std::nullopt;
    if (size_t(n) <= text.size()) {
      text.resize(size_t(n));
      return text;
    }
    text.resize(size_t(n));
  }
}

bool WriteStorage(const std::string& key, const std::string& value) {
  return fl_storage_write(key.data(), int32_t(key.size()), value.data(), int32_t(value.size())) ==
         1;
}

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

std::string Serialise(const std::map<std::string, Value>& values) {
  nlohmann::json ints = nlohmann::json::object(), floats = nlohmann::json::object();
  for (const auto& [name, value] : values) {
    if (const int* i = std::get_if<int>(&value))
      ints[name] = *i;
    else
      floats[name] = FloatJson(std::get<float>(value));
  }
  return nlohmann::json{{"ints", ints}, {"floats", floats}}.dump();
}

}  // namespace

std::unique_ptr<StoreBackend> OpenFileBackend(std::filesystem::path file, StoreDurability) {
  return std::make_unique<BrowserBackend>("frostline:" + file.generic_string());
}

BrowserBackend::BrowserBackend(std::string key) : key_(std::move(key)) {}

StoreBackend::ReadResult BrowserBackend::Read(int, std::vector<Row>* rows, std::string*) {
  stored_.clear();
  rows->clear();
  const std::optional<std::string> text = ReadStorage(key_);
  if (!text) return ReadResult::kRead;  // a new game
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    SetAside(*text);
    return ReadResult::kRead;
  }
  std::vector<std::string> skipped;
  if (const auto ints = doc.find("ints"); ints != doc.end() && ints->is_object()) {
    for (const auto& [name, v] : ints->items()) {
      if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
          v.get<int64_t>() <= std::numeric_limits<int>::max())
        stored_.try_emplace(name, int(v.get<int64_t>()));
      else
        skipped.push_back("'" + name + "' (not an int)");
    }
  }
  if (const auto floats = doc.find("floats"); floats != doc.end() && floats->is_object()) {
    for (const auto& [name, v] : floats->items()) {
      const std::optional<float> f = JsonFloat(v);
      if (!f)
        skipped.push_back("'" + name + "' (not a float)");
      else if (!stored_.try_emplace(name, *f).second)
        skipped.push_back("'" + name + "' as a float (it is an int too)");
    }
  }
  for (const std::string& what : skipped)
    Log::Warning("Store: '" + key_ + "': ignoring " + what);
  for (const auto& [name, value] : stored_)
    rows->push_back({name, value});
  return ReadResult::kRead;
}

bool BrowserBackend::Write(const std::map<std::string, Value>& rows, int, std::string* reason) {
  std::map<std::string, Value> next = stored_;
  for (const auto& [name, value] : rows)
    next.insert_or_assign(name, value);
  if (!WriteStorage(key_, Serialise(next))) {
    *reason = "the browser refused it: full, switched off, or a private window that keeps nothing";
    return false;
  }
  stored_ = std::move(next);
  return true;
}

// The unreadable value moves to the first free `<key>.corrupt-<n>` so nothing the player had
// is thrown away, and the game starts afresh.
void BrowserBackend::SetAside(const std::string& text) {
  for (int n = 1; n <= 1000; ++n) {
    const std::string aside = key_ + ".corrupt-" + std::to_string(n);
    if (ReadStorage(aside)) continue;
    if (WriteStorage(aside, text)) {
      Log::Warning("Store: '" + key_ + "' is unreadable; kept it as '" + aside +
                   "' and started an empty store");
      return;
    }
    break;
  }
  Log::Warning("Store: '" + key_ +
               "' is unreadable and could not be kept aside; started an empty store");
}

}  // namespace fl
