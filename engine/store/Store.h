#pragma once
// The persistent key-value store: named ints and floats, cached in memory, written to its backend
// by an explicit Save(). What one Save() wrote is committed in one step (a SQLite transaction, one
// write of the page's storage), so a crash leaves either the whole save or none of it. A missing
// or damaged file is reported in the log and replaced by an empty store; it never stops the game.
// This front end is the same on every platform; where the values live is the backend's
// (StoreBackend.h): a SQLite file on a machine, the page's storage in a browser.
//
// File format on a machine: one table `prefs(key TEXT PRIMARY KEY, value)`, ints as SQLite
// INTEGER, floats as REAL, so the stock sqlite3 tool reads it. The file uses a write-ahead log:
// while the game runs (or after it was killed) `prefs.sqlite-wal` and `-shm` lie next to it and
// belong to it; the next open folds them back in.
//
// A file that exists but cannot be read yet (another program holds a lock on it, an I/O error)
// is never written over by a state the store did not load from it:
// - Until a read has succeeded, Loaded() is false, Get*() answer from what this run set (else
//   the default), and every Save() is held in memory. Held saves are retried at each later
//   FlushWhenDue() (at most every retrySpacingMs) and by Save(), Flush() and TryLoad().
// - When the read finally succeeds, every key the file holds keeps the file's value, even one
//   this run set before: that change was made without knowing what the file held, so it cannot
//   be newer than it. Keys the file does not hold keep this run's value and are written with the
//   next commit. The log names the keys whose held value was dropped.
// Code that builds on what it read (the game's progress) must not carry such a run's values
// forward either: it asks Loaded() before it trusts what it read.
//
// Closing. The destructor commits what was saved and not committed yet. While another program
// holds a lock on the file it keeps trying, each attempt waiting longer (50 ms doubling to 1 s),
// for up to StoreOptions::closeWaitMs (10 s), and says in the log that it waits. What still
// cannot be written is kept beside the save by the backend (`prefs.sqlite.unsaved`, written
// whole or not at all) and the log says where; the next start merges those keys into the save
// as the newest values (unless that run had never read the file: then a key the file holds keeps
// the file's value, as above), says so in the log, commits them at once and removes the side
// file (or empties it, where its folder lets nothing be removed, so that no later start merges
// the same keys again). Only when even the side file cannot be written are the keys lost, with
// an error naming them.
//
// Commits. Save() commits at once, unless commits are merged (MergeCommits, which StoreFlush
// does for a world): then every Save() of a frame joins one commit at the end of that frame.
// Durability of a commit that returned, by StoreDurability:
// - kDurable: it survives the process being killed and a power loss; a power loss during the
//   commit keeps the state before it. The file is never damaged. One fdatasync per commit.
// - kNone: it survives the process being killed (the data is with the operating system), but a
//   power loss may lose it or damage the file (which the next start sets aside). No syncing at
//   all: for a simulator that plays thousands of levels, never for a player's progress.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/store/StoreValue.h"

namespace fl {

class StoreBackend;

enum class StoreDurability { kDurable, kNone };

struct StoreOptions {
  StoreDurability durability = StoreDurability::kDurable;
  // How long opening the file at start, and a commit, wait for another connection's lock: long
  // enough to ride out a backup tool or the sqlite3 shell reading the file, short enough that
  // a stuck lock costs one hitch instead of a freeze.
  int lockWaitMs = 200;
  // How long each later attempt waits (TryLoad, a retried save): about one frame.
  int retryWaitMs = 16;
  // A frame's flush point retries a held save no more often than this, so a lock costs a hitch
  // per interval at most, never one every frame.
  int retrySpacingMs = 250;
  // How long closing waits for another program's lock before it keeps the unsaved keys aside:
  // long enough for a backup or a sqlite3 session to let go, short enough for quitting.
  int closeWaitMs = 10000;
};

class Store {
 public:
  enum class State {
    kLoaded,       // the file was read (or the store lives in memory only)
    kLocked,       // the file exists but another connection holds a lock on it
    kUnreachable,  // the file could not be opened or read for another reason
  };
  struct Counters {
    std::uint64_t commits = 0;        // transactions that reached the file
    std::uint64_t failedCommits = 0;  // attempts that were rolled back or could not start
  };
  // An in-memory store that never touches the disk (tests, tools).
  Store();
  // Opens (or creates) the store at `file` with this build's backend; the folder is created when
  // missing.
  explicit Store(std::filesystem::path file, StoreOptions options = {});
  // A store kept by `backend`.
  explicit Store(std::unique_ptr<StoreBackend> backend, StoreOptions options = {});
  // Commits what was saved and not committed yet (see "Closing" above).
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  bool HasKey(const std::string& key) const;
  // The value under `key` with the type it was stored as; nothing when there is none.
  std::optional<store::Value> Find(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);

  // Saves every key changed since the last Save(), as it is now; later changes wait for the
  // next Save(). Commits at once (or at the next Flush() while commits are merged). Returns
  // false (and logs) when the commit could not reach the disk: the save is then held and
  // retried. While commits are merged it returns true once queued.
  bool Save();
  // Commits everything saved and not committed yet, in one transaction. Returns false (and
  // logs, once per run of failures) when that is not possible now; nothing is lost, it is
  // retried by the next Save() or Flush().
  bool Flush();
  // What a frame's flush point calls: Flush(), except that after a failure (or while the file
  // cannot be read) the next attempt waits StoreOptions::retrySpacingMs.
  bool FlushWhenDue();
  // While set, Save() only queues and Flush() commits. Turning it off flushes.
  void MergeCommits(bool merge);

  State state() const;
  bool Loaded() const { return state() == State::kLoaded; }
  // Tries again, at once, to read a file that could not be read yet; returns the new state.
  State TryLoad();
  const Counters& counters() const;

  // The store the game uses; the program installs the on-disk one at start.
  static Store& Current();
  static void SetCurrent(Store* store);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fl
