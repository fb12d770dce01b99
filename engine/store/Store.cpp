#include "engine/store/Store.h"

#include <sqlite3.h>

#include <cmath>
#include <exception>
#include <limits>
#include <set>
#include <system_error>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/StoreCurrent.h"
#include "engine/store/StoreValue.h"

namespace fl {
namespace {

// Long enough to ride out another program briefly reading the file (a backup tool, the sqlite3
// shell), short enough that a stuck lock costs the game one hitch instead of a freeze.
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStmt {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

using store::FloatToInt;
using store::SameValue;
using store::Value;

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// How an attempt to use the file ended. Only bytes SQLite itself calls damaged are set aside; a
// file we merely cannot reach right now (locked, no permission, I/O trouble) stays where it is,
// because moving it would make the player's progress vanish for a passing reason.
struct Outcome {
  enum Kind { kOk, kDamaged, kUnavailable } kind = kOk;
  std::string reason;
};

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Outcome Failure(sqlite3* db, int rc) {
  return {IsDamage(rc) ? Outcome::kDamaged : Outcome::kUnavailable,
          db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Once the file has proven to be a readable database, a plain SQLITE_ERROR from our own fixed
// statements can only mean the prefs table is not shaped the way we write it.
Outcome SchemaFailure(sqlite3* db, int rc) {
  Outcome out = Failure(db, rc);
  if ((rc & 0xff) == SQLITE_ERROR) out.kind = Outcome::kDamaged;
  return out;
}

}  // namespace

struct Store::Impl {
  bool onDisk = false;
  std::filesystem::path file;
  DbPtr db;
  StmtPtr upsert;
  std::unordered_map<std::string, Value> values;
  // Sorted so a save writes in a stable order, which makes files and logs easy to compare.
  std::set<std::string> dirty;

  void Set(const std::string& key, Value value) {
    auto [it, inserted] = values.try_emplace(key, value);
    if (!inserted) {
      if (SameValue(it->second, value)) return;
      it->second = value;
    }
    if (onDisk) dirty.insert(key);
  }

  // Makes the connection usable, setting a damaged file aside when needed. Called at start and
  // again by Save() while the file is out of reach, so a lock held at start does not cost the
  // player the session's progress.
  bool Connect(std::string* reason) {
    if (file.empty()) {
      *reason = "no file name was given";
      return false;
    }
    if (file.has_parent_path()) {
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
      if (ec) {
        *reason = "cannot create folder '" + Utf8(file.parent_path()) + "': " + ec.message();
        return false;
      }
    }
    const Outcome first = TryOpen();
    if (first.kind == Outcome::kOk) return true;
    if (first.kind == Outcome::kUnavailable) {
      *reason = first.reason;
      return false;
    }
    std::filesystem::path aside;
    std::string moveError;
    if (!SetAside(&aside, &moveError)) {
      *reason = "it is unreadable (" + first.reason + ") and could not be moved aside (" +
                moveError + ")";
      return false;
    }
    Log::Warning("Store: '" + Utf8(file) + "' is unreadable (" + first.reason + "); kept it as '" +
                 Utf8(aside) + "' and started an empty store");
    const Outcome second = TryOpen();
    if (second.kind != Outcome::kOk) {
      *reason = second.reason;
      return false;
    }
    return true;
  }

  Outcome TryOpen() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(Utf8(file).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    DbPtr conn(raw);  // SQLite hands back a handle even when opening fails; it must be closed.
    if (rc != SQLITE_OK) return Failure(conn.get(), rc);
    sqlite3_busy_timeout(conn.get(), kBusyTimeoutMs);

    // The first statement that reads the file: a file that is not a database fails right here,
    // and damaged pages are found now rather than halfway through some later save.
    {
      sqlite3_stmt* stmt = nullptr;
      rc = sqlite3_prepare_v2(conn.get(), "PRAGMA quick_check(1)", -1, &stmt, nullptr);
      StmtPtr check(stmt);
      if (rc != SQLITE_OK) return Failure(conn.get(), rc);
      rc = sqlite3_step(check.get());
      if (rc != SQLITE_ROW) return Failure(conn.get(), rc);
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      const std::string verdict = text ? text : "";
      if (verdict != "ok") return {Outcome::kDamaged, "integrity check: " + verdict};
    }

    // A rollback journal (not WAL) keeps the file a single self-contained database at rest,
    // which is what the player copies and the sqlite3 tool opens; with synchronous=FULL a
    // commit is atomic even if power goes mid-save. A file some tool switched to WAL may refuse
    // the change while in use; WAL is just as atomic, so that is not an error.
    rc = sqlite3_exec(conn.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (IsDamage(rc)) return Failure(conn.get(), rc);
    rc = sqlite3_exec(conn.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(conn.get(), rc);

    rc = sqlite3_exec(conn.get(), "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return SchemaFailure(conn.get(), rc);
    if (Outcome shape = CheckShape(conn.get()); shape.kind != Outcome::kOk) return shape;

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(conn.get(), kUpsertSql, -1, &stmt, nullptr);
    StmtPtr write(stmt);
    if (rc != SQLITE_OK) return SchemaFailure(conn.get(), rc);

    if (Outcome load = Load(conn.get()); load.kind != Outcome::kOk) return load;
    db = std::move(conn);
    upsert = std::move(write);
    return {};
  }

  // The key must be the table's only primary key and be text, or upserts would either fail or
  // silently turn names into row numbers.
  static Outcome CheckShape(sqlite3* conn) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(conn, "SELECT name, type, pk FROM pragma_table_info('prefs')", -1,
                                &stmt, nullptr);
    StmtPtr info(stmt);
    if (rc != SQLITE_OK) return Failure(conn, rc);
    bool keyOk = false;
    bool hasValue = false;
    int primaryColumns = 0;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0));
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
      const bool primary = sqlite3_column_int(info.get(), 2) > 0;
      if (primary) ++primaryColumns;
      if (name && sqlite3_stricmp(name, "key") == 0)
        keyOk = primary && type && sqlite3_stricmp(type, "TEXT") == 0;
      if (name && sqlite3_stricmp(name, "value") == 0) hasValue = true;
    }
    if (rc != SQLITE_DONE) return Failure(conn, rc);
    if (!keyOk || !hasValue || primaryColumns != 1)
      return {Outcome::kDamaged, "table prefs is not (key TEXT PRIMARY KEY, value)"};
    return {};
  }

  // Rows the game could never have written (text, blobs, numbers outside int or float range)
  // are skipped with a warning and left in the file untouched.
  Outcome Load(sqlite3* conn) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(conn, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    StmtPtr select(stmt);
    if (rc != SQLITE_OK) return SchemaFailure(conn, rc);
    std::vector<std::pair<std::string, Value>> loaded;
    std::vector<std::string> skipped;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) {
        skipped.push_back("a key that is not text");
        continue;
      }
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
      std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
      switch (sqlite3_column_type(select.get(), 1)) {
        case SQLITE_INTEGER: {
          const sqlite3_int64 v = sqlite3_column_int64(select.get(), 1);
          if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            skipped.push_back("'" + key + "' (integer outside the int range)");
          } else {
            loaded.emplace_back(std::move(key), static_cast<int>(v));
          }
          break;
        }
        case SQLITE_FLOAT: {
          const double v = sqlite3_column_double(select.get(), 1);
          if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
            skipped.push_back("'" + key + "' (real outside the float range)");
          } else {
            loaded.emplace_back(std::move(key), static_cast<float>(v));
          }
          break;
        }
        default:
          skipped.push_back("'" + key + "' (not a number)");
          break;
      }
    }
    if (rc != SQLITE_DONE) return Failure(conn, rc);
    // Keys set while the file was out of reach are newer than what the file holds.
    for (auto& [key, value] : loaded)
      values.try_emplace(std::move(key), value);
    for (const std::string& what : skipped)
      Log::Warning("Store: '" + Utf8(file) + "': ignoring " + what);
    return {};
  }

  // Renames the damaged file to the first free `<file>.corrupt-<n>`. A leftover journal or WAL
  // needs no care: SQLite has already settled it while probing the file.
  bool SetAside(std::filesystem::path* aside, std::string* reason) {
    namespace fs = std::filesystem;
    for (int n = 1; n <= 1000; ++n) {
      fs::path candidate = file;
      candidate += ".corrupt-" + std::to_string(n);
      std::error_code ec;
      if (fs::symlink_status(candidate, ec).type() != fs::file_type::not_found) continue;
      fs::rename(file, candidate, ec);
      if (ec) {
        *reason = ec.message();
        return false;
      }
      *aside = candidate;
      return true;
    }
    *reason = "too many earlier unreadable copies next to it";
    return false;
  }

  bool WriteDirty(std::string* reason) {
    sqlite3* conn = db.get();
    sqlite3_stmt* stmt = upsert.get();
    if (sqlite3_exec(conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      *reason = sqlite3_errmsg(conn);
      return false;
    }
    bool ok = true;
    for (const std::string& key : dirty) {
      const auto found = values.find(key);
      if (found == values.end()) continue;  // Every dirty key has a value; nothing is removed.
      sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      if (const int* i = std::get_if<int>(&found->second)) {
        sqlite3_bind_int64(stmt, 2, *i);
      } else {
        sqlite3_bind_double(stmt, 2, static_cast<double>(std::get<float>(found->second)));
      }
      const int rc = sqlite3_step(stmt);
      if (rc != SQLITE_DONE) *reason = sqlite3_errmsg(conn);
      sqlite3_reset(stmt);
      if (rc != SQLITE_DONE) {
        ok = false;
        break;
      }
    }
    sqlite3_clear_bindings(stmt);  // The key binding points into `dirty`.
    if (ok && sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      *reason = sqlite3_errmsg(conn);
      ok = false;
    }
    // A failed COMMIT can leave the transaction open; SQLite rolls some failures back itself.
    if (!ok && !sqlite3_get_autocommit(conn))
      sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
  }
};

Store::Store() : impl_(std::make_unique<Impl>()) {}

Store::Store(std::filesystem::path file) : impl_(std::make_unique<Impl>()) {
  impl_->onDisk = true;
  impl_->file = std::move(file);
  // Losing settings must never stop the game from starting, so nothing escapes from here.
  try {
    std::string reason;
    if (!impl_->Connect(&reason)) {
      Log::Error("Store: cannot open '" + Utf8(impl_->file) + "': " + reason +
                 "; settings stay in memory until a save reaches the disk");
    }
  } catch (const std::exception& e) {
    impl_->db.reset();
    impl_->upsert.reset();
    Log::Error("Store: cannot open '" + Utf8(impl_->file) + "': " + e.what());
  }
}

Store::~Store() {
  store::ReleaseCurrent(this);
}

int Store::GetInt(const std::string& key, int defaultValue) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return defaultValue;
  if (const int* i = std::get_if<int>(&found->second)) return *i;
  return FloatToInt(std::get<float>(found->second), defaultValue);
}

float Store::GetFloat(const std::string& key, float defaultValue) const {
  const auto found = impl_->values.find(key);
  if (found == impl_->values.end()) return defaultValue;
  if (const int* i = std::get_if<int>(&found->second)) return static_cast<float>(*i);
  return std::get<float>(found->second);
}

bool Store::HasKey(const std::string& key) const {
  return impl_->values.contains(key);
}

void Store::SetInt(const std::string& key, int value) {
  impl_->Set(key, value);
}

void Store::SetFloat(const std::string& key, float value) {
  // SQLite stores NaN as NULL, so it would silently vanish on the next start; refusing it keeps
  // memory and disk in agreement.
  if (std::isnan(value)) {
    Log::Warning("Store: refused NaN for '" + key + "'; it keeps its previous value");
    return;
  }
  impl_->Set(key, value);
}

bool Store::Save() {
  Impl& s = *impl_;
  if (s.dirty.empty()) return true;
  std::string reason;
  if (!s.db && !s.Connect(&reason)) {
    Log::Error("Store: cannot save to '" + Utf8(s.file) + "': " + reason + "; " +
               std::to_string(s.dirty.size()) + " changed keys wait for the next save");
    return false;
  }
  if (!s.WriteDirty(&reason)) {
    Log::Error("Store: saving to '" + Utf8(s.file) + "' failed and was rolled back (" + reason +
               "); " + std::to_string(s.dirty.size()) + " changed keys wait for the next save");
    return false;
  }
  s.dirty.clear();
  return true;
}

}  // namespace fl
