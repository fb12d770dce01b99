// Store in the browser: the whole key set is one JSON value in the page's storage
// (localStorage), under the store's path. Save() writes that one value, so the browser keeps
// either the whole save or the one before it, never half of one. Same rules as the SQLite
// store otherwise: values cached in memory, only a changed key makes a save write, a damaged
// value is reported, kept aside and replaced by an empty store, and a refused write keeps the
// changes for the next Save().
//
// Value format: {"ints": {"level": 3, ...}, "floats": {"speed": 5.5, ...}}. A float that is not
// finite is written as the string "inf" or "-inf" (JSON has no such number).
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/store/StoreCurrent.h"
#include "engine/store/StoreValue.h"
#include "engine/web/BrowserImports.h"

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

}  // namespace

struct Store::Impl {
  bool persistent = false;
  std::string key;  // where the value lives in the browser's storage
  store::Values values;
  bool dirty = false;
  // While commits are merged (StoreFlush), a Save() only asks for the next Flush() to write; the
  // page's storage is written whole, so that write also holds what changed since the Save().
  bool merge = false;
  bool saveAsked = false;
  Counters counters;

  bool Write() {
    saveAsked = false;
    if (!dirty) return true;
    if (!WriteStorage(key, Serialise())) {
      ++counters.failedCommits;
      Log::Error("Store: the browser refused to save '" + key +
                 "'; the changes wait for the next save");
      return false;
    }
    ++counters.commits;
    dirty = false;
    return true;
  }

  void Set(const std::string& name, Value value) {
    auto [it, inserted] = values.try_emplace(name, value);
    if (!inserted) {
      if (store::SameValue(it->second, value)) return;
      it->second = value;
    }
    if (persistent) dirty = true;
  }

  void Load() {
    const std::optional<std::string> text = ReadStorage(key);
    if (!text) return;  // a new game
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      SetAside(*text);
      return;
    }
    std::vector<std::string> skipped;
    if (const auto ints = doc.find("ints"); ints != doc.end() && ints->is_object()) {
      for (const auto& [name, v] : ints->items()) {
        if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
            v.get<int64_t>() <= std::numeric_limits<int>::max())
          values.try_emplace(name, int(v.get<int64_t>()));
        else
          skipped.push_back("'" + name + "' (not an int)");
      }
    }
    if (const auto floats = doc.find("floats"); floats != doc.end() && floats->is_object()) {
      for (const auto& [name, v] : floats->items()) {
        if (const std::optional<float> f = JsonFloat(v))
          values.try_emplace(name, *f);
        else
          skipped.push_back("'" + name + "' (not a float)");
      }
    }
    for (const std::string& what : skipped)
      Log::Warning("Store: '" + key + "': ignoring " + what);
  }

  // The unreadable value moves to the first free `<key>.corrupt-<n>` so nothing the player had
  // is thrown away, and the game starts afresh.
  void SetAside(const std::string& text) {
    for (int n = 1; n <= 1000; ++n) {
      const std::string aside = key + ".corrupt-" + std::to_string(n);
      if (ReadStorage(aside)) continue;
      if (WriteStorage(aside, text)) {
        Log::Warning("Store: '" + key + "' is unreadable; kept it as '" + aside +
                     "' and started an empty store");
        return;
      }
      break;
    }
    Log::Warning("Store: '" + key +
                 "' is unreadable and could not be kept aside; started an empty "
                 "store");
  }

  std::string Serialise() const {
    nlohmann::json ints = nlohmann::json::object(), floats = nlohmann::json::object();
    for (const auto& [name, value] : values) {
      if (const int* i = std::get_if<int>(&value))
        ints[name] = *i;
      else
        floats[name] = FloatJson(std::get<float>(value));
    }
    return nlohmann::json{{"ints", ints}, {"floats", floats}}.dump();
  }
};

Store::Store() : impl_(std::make_unique<Impl>()) {}

// The page's storage is read at once and never locked by anyone else: the store is always loaded,
// and the options about locks and syncing have nothing to act on.
Store::Store(std::filesystem::path file, StoreOptions) : impl_(std::make_unique<Impl>()) {
  impl_->persistent = true;
  impl_->key = "frostline:" + file.generic_string();
  impl_->Load();
}

Store::~Store() {
  store::ReleaseCurrent(this);
  if (impl_->saveAsked) impl_->Write();
}

int Store::GetInt(const std::string& key, int defaultValue) const {
  return store::IntOf(impl_->values, key, defaultValue);
}

float Store::GetFloat(const std::string& key, float defaultValue) const {
  return store::FloatOf(impl_->values, key, defaultValue);
}

bool Store::HasKey(const std::string& key) const {
  return impl_->values.contains(key);
}

void Store::SetInt(const std::string& key, int value) {
  impl_->Set(key, value);
}

void Store::SetFloat(const std::string& key, float value) {
  // The SQLite store cannot keep NaN either; both refuse it so a save means the same everywhere.
  if (std::isnan(value)) {
    Log::Warning("Store: refused NaN for '" + key + "'; it keeps its previous value");
    return;
  }
  impl_->Set(key, value);
}

bool Store::Save() {
  Impl& s = *impl_;
  if (!s.dirty) return true;
  if (s.merge) {
    s.saveAsked = true;
    return true;
  }
  return s.Write();
}

bool Store::Flush() {
  return !impl_->saveAsked || impl_->Write();
}

bool Store::FlushWhenDue() {
  return Flush();
}

void Store::MergeCommits(bool merge) {
  impl_->merge = merge;
  if (!merge) Flush();
}

Store::State Store::state() const {
  return State::kLoaded;
}

Store::State Store::TryLoad() {
  return State::kLoaded;
}

const Store::Counters& Store::counters() const {
  return impl_->counters;
}

}  // namespace fl
