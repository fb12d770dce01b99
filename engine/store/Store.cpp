#include "engine/store/Store.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/StoreBackend.h"
#include "engine/store/StoreValue.h"

namespace fl {
namespace {

using store::SameValue;
using Value = store::Value;
using Clock = std::chrono::steady_clock;

// A log line names at most this many keys; the rest are counted.
constexpr std::size_t kNamedKeys = 8;

std::string KeyList(const std::vector<std::string>& keys) {
  std::string list;
  for (std::size_t i = 0; i < keys.size() && i < kNamedKeys; ++i)
    list += (i ? ", '" : "'") + keys[i] + "'";
  if (keys.size() > kNamedKeys)
    list += " and " + std::to_string(keys.size() - kNamedKeys) + " more";
  return list;
}

std::atomic<Store*> g_current{nullptr};

Store& Fallback() {
  static Store memory;
  return memory;
}

}  // namespace

struct Store::Impl {
  std::unique_ptr<StoreBackend> backend;  // null: in memory only
  StoreOptions options;
  State state = State::kLoaded;
  store::Values values;
  std::set<std::string> dirty;           // changed since the last Save()
  std::map<std::string, Value> pending;  // saved, not committed yet; sorted for a stable order
  bool merge = false;
  bool failing = false;  // the last commit failed; the next success is reported
  int failedReads = 0;   // attempts to read the file so far, all failed
  Counters counters;
  Clock::time_point nextRetry{};

  std::string Name() const { return backend->Name(); }

  void Set(const std::string& key, Value value) {
    auto [it, inserted] = values.try_emplace(key, value);
    if (!inserted) {
      if (SameValue(it->second, value)) return;
      it->second = value;
    }
    if (backend) dirty.insert(key);
  }

  // Reads the backend, merging its rows in under the rule in Store.h.
  State Read(int waitMs, std::string* reason) {
    std::vector<StoreBackend::Row> rows;
    const StoreBackend::ReadResult result = backend->Read(waitMs, &rows, reason);
    if (result != StoreBackend::ReadResult::kRead) {
      ++failedReads;
      return result == StoreBackend::ReadResult::kLocked ? State::kLocked : State::kUnreachable;
    }
    std::vector<std::string> dropped;
    for (auto& [key, value] : rows) {
      auto [it, inserted] = values.try_emplace(key, value);
      if (inserted) continue;
      if (!SameValue(it->second, value)) dropped.push_back(key);
      it->second = value;
      dirty.erase(key);
      pending.erase(key);
    }
    if (failedReads > 0) ReportLateRead(dropped);
    return State::kLoaded;
  }

  void ReportLateRead(const std::vector<std::string>& dropped) {
    std::string line = "Store: read '" + Name() + "' at last, after " +
                       std::to_string(failedReads) + " failed attempts";
    std::size_t kept = pending.size();
    for (const std::string& key : dirty)
      kept += pending.contains(key) ? 0 : 1;
    if (kept > 0) line += "; " + std::to_string(kept) + " keys it lacked keep this run's value";
    if (dropped.empty()) {
      Log::Info(line);
      return;
    }
    Log::Warning(line + "; the file's values stay for " + KeyList(dropped) +
                 ", which this run had set before it could read them");
  }

  State TryLoad(int waitMs) {
    if (state == State::kLoaded) return state;
    std::string reason;
    state = Read(waitMs, &reason);
    return state;
  }

  bool Commit() {
    if (pending.empty()) return true;
    if (state != State::kLoaded && TryLoad(options.retryWaitMs) != State::kLoaded) return false;
    if (pending.empty()) return true;  // the file held every key that waited
    std::string reason;
    if (!backend->Write(pending, failing ? options.retryWaitMs : options.lockWaitMs, &reason)) {
      ++counters.failedCommits;
      if (!failing)
        Log::Error("Store: saving to '" + Name() + "' failed and was rolled back (" + reason +
                   "); " + std::to_string(pending.size()) +
                   " saved keys are held and retried until it works");
      failing = true;
      return false;
    }
    ++counters.commits;
    if (failing) Log::Info("Store: saving to '" + Name() + "' works again");
    failing = false;
    pending.clear();
    return true;
  }

  bool CommitWhenDue() {
    if (pending.empty()) return true;
    const bool retrying = failing || state != State::kLoaded;
    if (retrying && Clock::now() < nextRetry) return false;
    if (Commit()) return true;
    // Counted from the end of the attempt, which may itself have waited for the lock.
    nextRetry = Clock::now() + std::chrono::milliseconds(options.retrySpacingMs);
    return false;
  }
};

Store::Store() : impl_(std::make_unique<Impl>()) {}

Store::Store(std::filesystem::path file, StoreOptions options)
    : Store(OpenFileBackend(std::move(file), options.durability), options) {}

Store::Store(std::unique_ptr<StoreBackend> backend, StoreOptions options)
    : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  impl_->backend = std::move(backend);
  // Losing settings must never stop the game from starting, so nothing escapes from here.
  std::string reason;
  try {
    impl_->state = impl_->Read(options.lockWaitMs, &reason);
  } catch (const std::exception& e) {
    impl_->state = State::kUnreachable;
    reason = e.what();
  }
  if (impl_->state != State::kLoaded)
    Log::Error("Store: cannot read '" + impl_->Name() + "' yet (" + reason +
               "); saves are held in memory and it is read again before any is written");
}

Store::~Store() {
  // Current() must never point at a dead store.
  Store* self = this;
  g_current.compare_exchange_strong(self, nullptr);
  try {
    if (!impl_->Commit())
      Log::Error("Store: " + std::to_string(impl_->pending.size()) + " saved keys never reached '" +
                 impl_->Name() + "'");
  } catch (const std::exception& e) {
    Log::Error(std::string("Store: the last save failed: ") + e.what());
  }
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
  // SQLite stores NaN as NULL and JSON has no NaN, so it would silently vanish on the next start;
  // refusing it keeps memory and disk in agreement.
  if (std::isnan(value)) {
    Log::Warning("Store: refused NaN for '" + key + "'; it keeps its previous value");
    return;
  }
  impl_->Set(key, value);
}

bool Store::Save() {
  Impl& s = *impl_;
  for (const std::string& key : s.dirty)
    s.pending[key] = s.values.at(key);
  s.dirty.clear();
  if (s.merge) return true;
  return s.Commit();
}

bool Store::Flush() {
  return impl_->Commit();
}

bool Store::FlushWhenDue() {
  return impl_->CommitWhenDue();
}

void Store::MergeCommits(bool merge) {
  impl_->merge = merge;
  if (!merge) impl_->Commit();
}

Store::State Store::state() const {
  return impl_->state;
}

Store::State Store::TryLoad() {
  return impl_->TryLoad(impl_->options.retryWaitMs);
}

const Store::Counters& Store::counters() const {
  return impl_->counters;
}

Store& Store::Current() {
  Store* installed = g_current.load();
  return installed ? *installed : Fallback();
}

void Store::SetCurrent(Store* store) {
  g_current.store(store);
}

}  // namespace fl
