#include "engine/store/Store.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <map>
#include <optional>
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
// While a closing store waits out another program's lock, each attempt waits twice as long as
// the one before, from this to this.
constexpr int kFirstCloseWaitMs = 50;
constexpr int kLongestCloseWaitMs = 1000;

// nanosleep rather than std::this_thread, which the browser build (no threads) lacks.
void SleepUntil(Clock::time_point when) {
  const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(when - Clock::now());
  if (left.count() <= 0) return;
  const timespec pause{time_t(left.count() / 1'000'000'000), long(left.count() % 1'000'000'000)};
  nanosleep(&pause, nullptr);
}

std::string Seconds(Clock::duration d) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(d).count());
  return text;
}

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
  bool failing = false;    // the last commit failed; the next success is reported
  bool lockedOut = false;  // ... because another program held a lock on the save
  bool keptAside = false;  // keys the last run could not save are pending, and kept aside still
  int failedReads = 0;     // attempts to read the file so far, all failed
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

  // Reads the backend, merging its rows in under the rule in Store.h, and then what the last run
  // could not save.
  State Read(int waitMs, std::string* reason) {
    std::vector<StoreBackend::Row> rows;
    const StoreBackend::ReadResult result = backend->Read(waitMs, &rows, reason);
    if (result != StoreBackend::ReadResult::kRead) {
      ++failedReads;
      return result == StoreBackend::ReadResult::kLocked ? State::kLocked : State::kUnreachable;
    }
    std::set<std::string> unsavedKeys;
    const std::optional<StoreBackend::Unsaved> unsaved = backend->ReadUnsaved();
    if (unsaved) MergeUnsaved(*unsaved, &rows, &unsavedKeys);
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
    for (const std::string& key : unsavedKeys)
      pending[key] = values.at(key);
    keptAside = unsaved.has_value();
    return State::kLoaded;
  }

  // The keys a closing run could not save are newer than the save: they join its rows, except
  // where that run had not read the save and the save holds the key (the rule in Store.h).
  void MergeUnsaved(const StoreBackend::Unsaved& unsaved, std::vector<StoreBackend::Row>* rows,
                    std::set<std::string>* merged) {
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < rows->size(); ++i)
      index.emplace((*rows)[i].key, i);
    std::vector<std::string> ignored;
    for (const auto& [key, value] : unsaved.rows) {
      const auto found = index.find(key);
      if (found == index.end()) {
        rows->push_back({key, value});
      } else if (unsaved.afterRead) {
        (*rows)[found->second].value = value;
      } else {
        if (!SameValue((*rows)[found->second].value, value)) ignored.push_back(key);
        continue;
      }
      merged->insert(key);
    }
    std::string line = "Store: merged " + std::to_string(merged->size()) +
                       " keys that the last run could not save into '" + Name() + "', from '" +
                       backend->UnsavedName() + "'";
    if (!ignored.empty())
      line += "; the save's values stay for " + KeyList(ignored) +
              ", which that run had set before it could read the save";
    Log::Warning(line);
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

  // A commit at the pace of the game: an attempt after a failure waits only about a frame.
  bool Commit() {
    return Commit(options.retryWaitMs, failing ? options.retryWaitMs : options.lockWaitMs);
  }

  bool Commit(int readWaitMs, int writeWaitMs) {
    lockedOut = false;
    if (pending.empty() && !keptAside) return true;
    if (state != State::kLoaded && TryLoad(readWaitMs) != State::kLoaded) {
      lockedOut = state == State::kLocked;
      return false;
    }
    if (!pending.empty()) {
      std::string reason;
      const StoreBackend::WriteResult result = backend->Write(pending, writeWaitMs, &reason);
      if (result != StoreBackend::WriteResult::kWritten) {
        ++counters.failedCommits;
        lockedOut = result == StoreBackend::WriteResult::kLocked;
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
    }
    // Every key kept aside was pending, so it is in the save now (or the save held it already).
    std::string reason;
    if (keptAside && !backend->ForgetUnsaved(&reason))
      Log::Error("Store: '" + backend->UnsavedName() + "' is in '" + Name() + "' now, but " +
                 reason + "; the next start merges its keys again, over what was saved since");
    keptAside = false;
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

  // The last commit, as the store closes. Another program's lock is waited out for up to
  // closeWaitMs, with longer waits each time; whatever still cannot be written is kept aside by
  // the backend for the next start to merge in.
  void Close() {
    if ((pending.empty() && !keptAside) || Commit()) return;
    if (lockedOut && options.closeWaitMs > 0 && WaitOutLock()) return;
    const std::string count = std::to_string(pending.size());
    std::string reason;
    if (backend->KeepUnsaved({pending, state == State::kLoaded}, &reason)) {
      Log::Warning("Store: " + count + " saved keys could not reach '" + Name() +
                   "'; kept them in '" + backend->UnsavedName() +
                   "', which the next start merges in");
      return;
    }
    Log::Error("Store: " + count + " saved keys never reached '" + Name() + "' (" + reason + ")");
  }

  bool WaitOutLock() {
    Log::Warning("Store: '" + Name() + "' is locked by another program; waiting up to " +
                 Seconds(Clock::duration(std::chrono::milliseconds(options.closeWaitMs))) +
                 " to save " + std::to_string(pending.size()) + " keys");
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(options.closeWaitMs);
    int waitMs = kFirstCloseWaitMs;
    while (lockedOut) {
      const Clock::time_point attempt = Clock::now();
      if (attempt >= deadline) break;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - attempt).count();
      const int wait = int(std::min<long long>(waitMs, left));
      if (Commit(wait, wait)) {
        Log::Warning("Store: saved to '" + Name() + "' after waiting " +
                     Seconds(Clock::now() - start) + " for the other program");
        return true;
      }
      // An attempt refused without waiting must not turn the wait into a busy loop.
      SleepUntil(std::min(attempt + std::chrono::milliseconds(wait), deadline));
      waitMs = std::min(waitMs * 2, kLongestCloseWaitMs);
    }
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
    if (impl_->keptAside) impl_->Commit();  // what the last run could not save goes in at once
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
    impl_->Close();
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

std::optional<store::Value> Store::Find(const std::string& key) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return std::nullopt;
  return found->second;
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
