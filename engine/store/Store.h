#pragma once
// The persistent key-value store: named ints and floats, cached in memory, written to SQLite by
// an explicit Save(). Save() writes every key changed since the last Save() in one transaction,
// so a crash leaves either the whole save or none of it. A missing or unreadable file is
// reported in the log and replaced by an empty store; it never stops the game.
//
// File format: one table `prefs(key TEXT PRIMARY KEY, value)`, ints as SQLite INTEGER, floats
// as REAL, so the stock sqlite3 tool reads it.
#include <filesystem>
#include <memory>
#include <string>

namespace fl {

class Store {
 public:
  // An in-memory store that never touches the disk (tests, tools).
  Store();
  // Opens (or creates) the store at `file`; the folder is created when missing.
  explicit Store(std::filesystem::path file);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  // Writes all changed keys in one transaction. Returns false (and logs) when the disk refused.
  bool Save();

  // The store the game uses; the program installs the on-disk one at start.
  static Store& Current();
  static void SetCurrent(Store* store);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fl
