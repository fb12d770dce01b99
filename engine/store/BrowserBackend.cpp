#include "engine/store/BrowserBackend.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/StoreJson.h"

// The page's storage, as the page's JavaScript (engine/web/site/frostline.js, or tests/web's node
// runner) hands it to the module. Strings cross as pointer and length in the module's memory.
#define FL_STORAGE_IMPORT(name) __attribute__((import_module("frostline"), import_name(#name)))
extern "C" {
// The stored value under `key` copied into `out` (at most `capacity` bytes). Returns its full
// length (call again with more room when it is larger), -1 when nothing is stored, -2 when the
// browser would not read its storage.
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

constexpr int32_t kNothingStored = -1;

struct Stored {
  bool readable = true;
  std::optional<std::string> text;  // empty: nothing stored
};

Stored ReadStorage(const std::string& key) {
  std::string text(4096, '\0');
  for (;;) {
    const int32_t n =
        fl_storage_read(key.data(), int32_t(key.size()), text.data(), int32_t(text.size()));
    if (n == kNothingStored) return {};
    if (n < 0) return {false, std::nullopt};
    if (size_t(n) <= text.size()) {
      text.resize(size_t(n));
      return {true, std::move(text)};
    }
    text.resize(size_t(n));
  }
}

bool WriteStorage(const std::string& key, const std::string& value) {
  return fl_storage_write(key.data(), int32_t(key.size()), value.data(), int32_t(value.size())) ==
         1;
}

}  // namespace

std::unique_ptr<StoreBackend> OpenFileBackend(std::filesystem::path file, StoreDurability) {
  return std::make_unique<BrowserBackend>("frostline:" + file.generic_string());
}

BrowserBackend::BrowserBackend(std::string key) : key_(std::move(key)) {}

StoreBackend::ReadResult BrowserBackend::Read(int, std::vector<Row>* rows, std::string* reason) {
  const Stored stored = ReadStorage(key_);
  if (!stored.readable) {
    *reason = "the browser would not read its storage";
    return ReadResult::kUnreachable;
  }
  doc_ = store::ValuesToJson({});
  rows->clear();
  if (!stored.text) return ReadResult::kRead;  // a new game
  const nlohmann::json doc = nlohmann::json::parse(*stored.text, nullptr, false);
  store::ValueMap values;
  std::vector<std::string> skipped;
  if (doc.is_discarded() || !store::ValuesFromJson(doc, &values, &skipped)) {
    // Written over, it would be gone; a value that cannot be kept aside is left alone.
    const std::string what = doc.is_discarded() ? "is unreadable" : "is not a save of this game";
    if (SetAside(*stored.text, what)) return ReadResult::kRead;
    *reason = "it " + what + " and could not be kept aside";
    return ReadResult::kUnreachable;
  }
  doc_ = doc;
  for (const std::string& what : skipped)
    Log::Warning("Store: '" + key_ + "': ignoring " + what);
  for (auto& [name, value] : values)
    rows->push_back({name, value});
  return ReadResult::kRead;
}

StoreBackend::WriteResult BrowserBackend::Write(const std::map<std::string, Value>& rows, int,
                                                std::string* reason) {
  nlohmann::json next = doc_;
  for (const auto& [name, value] : rows)
    store::PutValue(&next, name, value);
  if (!WriteStorage(key_, next.dump())) {
    *reason = "the browser refused it: full, switched off, or a private window that keeps nothing";
    return WriteResult::kFailed;
  }
  doc_ = std::move(next);
  return WriteResult::kWritten;
}

bool BrowserBackend::KeepUnsaved(const Unsaved&, std::string* reason) {
  *reason = "the page's storage has no other place for them";
  return false;
}

// The value moves to the first free `<key>.corrupt-<n>` so nothing the player had is thrown
// away, and the game starts afresh.
bool BrowserBackend::SetAside(const std::string& text, const std::string& what) {
  std::string aside;
  bool replaced = false;
  for (int n = 1; n <= kCorruptCopies; ++n) {
    aside = key_ + ".corrupt-" + std::to_string(n);
    const Stored there = ReadStorage(aside);
    replaced = !there.readable || there.text.has_value();
    if (!replaced) break;
  }
  if (WriteStorage(aside, text)) {
    Log::Warning("Store: '" + key_ + "' " + what + "; kept it as '" + aside + "'" +
                 (replaced ? " (in place of the copy there: " + std::to_string(kCorruptCopies) +
                                 " are kept at most)"
                           : "") +
                 " and started an empty store");
    return true;
  }
  return false;
}

}  // namespace fl
