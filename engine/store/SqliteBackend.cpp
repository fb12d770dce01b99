#include "engine/store/SqliteBackend.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/PathText.h"

namespace fl {
namespace {

constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// A checkpoint folds the log back into the file (two more syncs); this many pages of log (4 KiB
// each, a commit of the game adds two or three) keep `-wal` small on a phone.
constexpr int kCheckpointPages = 64;

using store::PathText;

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsLock(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

// How an attempt to use the file ended. Only bytes SQLite itself calls damaged are set aside; a
// file we merely cannot reach right now (locked, no permission, I/O trouble) stays where it is,
// because moving it would make the player's progress vanish for a passing reason.
struct SqliteBackend::Outcome {
  enum Kind { kOk, kDamaged, kLocked, kUnavailable } kind = kOk;
  std::string reason;

  static Outcome Of(sqlite3* db, int rc) {
    const Kind kind = IsDamage(rc) ? kDamaged : IsLock(rc) ? kLocked : kUnavailable;
    return {kind, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
  }
  // Once the file has proven to be a readable database, a plain SQLITE_ERROR from our own fixed
  // statements can only mean the prefs table is not shaped the way we write it.
  static Outcome OfSchema(sqlite3* db, int rc) {
    Outcome out = Of(db, rc);
    if ((rc & 0xff) == SQLITE_ERROR) out.kind = kDamaged;
    return out;
  }
};

void SqliteBackend::CloseDb::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}
void SqliteBackend::FinalizeStmt::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

std::unique_ptr<StoreBackend> OpenFileBackend(std::filesystem::path file,
                                              StoreDurability durability) {
  return std::make_unique<SqliteBackend>(std::move(file), durability);
}

namespace {
std::filesystem::path UnsavedPath(std::filesystem::path file) {
  file += ".unsaved";
  return file;
}
}  // namespace

SqliteBackend::SqliteBackend(std::filesystem::path file, StoreDurability durability)
    : file_(std::move(file)), durability_(durability), unsaved_(UnsavedPath(file_)) {}

SqliteBackend::~SqliteBackend() {
  upsert_.reset();  // a statement must go before its connection
  db_.reset();
}

std::string SqliteBackend::Name() const {
  return PathText(file_);
}

SqliteBackend::ReadResult SqliteBackend::Read(int waitMs, std::vector<Row>* rows,
                                              std::string* reason) {
  if (file_.empty()) {
    *reason = "no file name was given";
    return ReadResult::kUnreachable;
  }
  if (file_.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
      *reason = "cannot create folder '" + PathText(file_.parent_path()) + "': " + ec.message();
      return ReadResult::kUnreachable;
    }
  }
  const Outcome first = TryOpen(waitMs, rows);
  if (first.kind == Outcome::kOk) return ReadResult::kRead;
  if (first.kind != Outcome::kDamaged) {
    *reason = first.reason;
    return first.kind == Outcome::kLocked ? ReadResult::kLocked : ReadResult::kUnreachable;
  }
  std::filesystem::path aside;
  std::string moveError;
  if (!SetAside(&aside, &moveError)) {
    *reason =
        "it is unreadable (" + first.reason + ") and could not be moved aside (" + moveError + ")";
    return ReadResult::kUnreachable;
  }
  Log::Warning("Store: '" + PathText(file_) + "' is unreadable (" + first.reason +
               "); kept it as '" + PathText(aside) + "' and started an empty store");
  rows->clear();
  const Outcome second = TryOpen(waitMs, rows);
  if (second.kind == Outcome::kOk) return ReadResult::kRead;
  *reason = second.reason;
  return second.kind == Outcome::kLocked ? ReadResult::kLocked : ReadResult::kUnreachable;
}

SqliteBackend::Outcome SqliteBackend::TryOpen(int waitMs, std::vector<Row>* rows) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(PathText(file_).c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr conn(raw);  // SQLite hands back a handle even when opening fails; it must be closed.
  if (rc != SQLITE_OK) return Outcome::Of(conn.get(), rc);
  sqlite3_busy_timeout(conn.get(), waitMs);

  // The first statement that reads the file: a file that is not a database fails right here,
  // and damaged pages are found now rather than halfway through some later save.
  {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(conn.get(), "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    StmtPtr check(stmt);
    if (rc != SQLITE_OK) return Outcome::Of(conn.get(), rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Outcome::Of(conn.get(), rc);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string verdict = text ? text : "";
    if (verdict != "ok") return {Outcome::kDamaged, "integrity check: " + verdict};
  }
  // A file with no pages yet is a new save: nothing in it to keep, so it goes to its write-ahead
  // log before the table is made. Made under the rollback journal first, a new save would cost
  // two more transactions (eight syncs) before the first frame, and far longer on a busy disk.
  const bool fresh = PageCount(conn.get()) == 0;
  if (fresh) {
    if (Outcome configured = Configure(conn.get()); configured.kind != Outcome::kOk)
      return configured;
  }
  rc = sqlite3_exec(conn.get(), "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Outcome::OfSchema(conn.get(), rc);
  if (Outcome shape = CheckShape(conn.get()); shape.kind != Outcome::kOk) return shape;

  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(conn.get(), kUpsertSql, -1, &stmt, nullptr);
  StmtPtr write(stmt);
  if (rc != SQLITE_OK) return Outcome::OfSchema(conn.get(), rc);

  if (Outcome read = ReadRows(conn.get(), rows); read.kind != Outcome::kOk) return read;
  // Only a file that proved to be ours is changed (a file set aside must keep its bytes).
  if (!fresh) {
    if (Outcome configured = Configure(conn.get()); configured.kind != Outcome::kOk)
      return configured;
  }
  db_ = std::move(conn);
  upsert_ = std::move(write);
  return {};
}

SqliteBackend::Outcome SqliteBackend::Configure(sqlite3* conn) {
  // Switching to WAL needs the file to itself for a moment; when another reader is in, the file
  // keeps its rollback journal this time, which is as atomic (just dearer per commit).
  int rc = sqlite3_exec(conn, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (IsDamage(rc)) return Outcome::Of(conn, rc);
  const char* sync =
      durability_ == StoreDurability::kNone ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL";
  rc = sqlite3_exec(conn, sync, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Outcome::Of(conn, rc);
  const std::string checkpoint = "PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages);
  rc = sqlite3_exec(conn, checkpoint.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Outcome::Of(conn, rc);
  return {};
}

// The file's size in pages; -1 when it cannot be read.
int SqliteBackend::PageCount(sqlite3* conn) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(conn, "PRAGMA page_count", -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return -1;
  }
  StmtPtr count(stmt);
  return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int(count.get(), 0) : -1;
}

// The key must be the table's only primary key and be text, or upserts would either fail or
// silently turn names into row numbers.
SqliteBackend::Outcome SqliteBackend::CheckShape(sqlite3* conn) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(conn, "SELECT name, type, pk FROM pragma_table_info('prefs')", -1,
                              &stmt, nullptr);
  StmtPtr info(stmt);
  if (rc != SQLITE_OK) return Outcome::Of(conn, rc);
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
  if (rc != SQLITE_DONE) return Outcome::Of(conn, rc);
  if (!keyOk || !hasValue || primaryColumns != 1)
    return {Outcome::kDamaged, "table prefs is not (key TEXT PRIMARY KEY, value)"};
  return {};
}

// Rows the game could never have written (text, blobs, numbers outside int or float range)
// are skipped with a warning and left in the file untouched.
SqliteBackend::Outcome SqliteBackend::ReadRows(sqlite3* conn, std::vector<Row>* rows) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(conn, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
  StmtPtr select(stmt);
  if (rc != SQLITE_OK) return Outcome::OfSchema(conn, rc);
  std::vector<Row> loaded;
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
          loaded.push_back({std::move(key), static_cast<int>(v)});
        }
        break;
      }
      case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(select.get(), 1);
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
          skipped.push_back("'" + key + "' (real outside the float range)");
        } else {
          loaded.push_back({std::move(key), static_cast<float>(v)});
        }
        break;
      }
      default:
        skipped.push_back("'" + key + "' (not a number)");
        break;
    }
  }
  if (rc != SQLITE_DONE) return Outcome::Of(conn, rc);
  *rows = std::move(loaded);
  for (const std::string& what : skipped)
    Log::Warning("Store: '" + PathText(file_) + "': ignoring " + what);
  return {};
}

// Renames the damaged file to the first free `<file>.corrupt-<n>`, its write-ahead log with it:
// a log left under the old name would be replayed into the new, empty file.
bool SqliteBackend::SetAside(std::filesystem::path* aside, std::string* reason) {
  namespace fs = std::filesystem;
  for (int n = 1; n <= 1000; ++n) {
    fs::path candidate = file_;
    candidate += ".corrupt-" + std::to_string(n);
    std::error_code ec;
    if (fs::symlink_status(candidate, ec).type() != fs::file_type::not_found) continue;
    fs::rename(file_, candidate, ec);
    if (ec) {
      *reason = ec.message();
      return false;
    }
    fs::path wal = file_, walAside = candidate, shm = file_;
    wal += "-wal";
    walAside += "-wal";
    shm += "-shm";
    if (fs::exists(wal, ec)) fs::rename(wal, walAside, ec);
    fs::remove(shm, ec);
    *aside = candidate;
    return true;
  }
  *reason = "too many earlier unreadable copies next to it";
  return false;
}

SqliteBackend::WriteResult SqliteBackend::Write(const std::map<std::string, Value>& rows,
                                                int waitMs, std::string* reason) {
  sqlite3* conn = db_.get();
  sqlite3_stmt* stmt = upsert_.get();
  if (!conn) {
    *reason = "the file is not open";
    return WriteResult::kFailed;
  }
  sqlite3_busy_timeout(conn, waitMs);
  int rc = sqlite3_exec(conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    for (const auto& [key, value] : rows) {
      sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
      if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int64(stmt, 2, *i);
      } else {
        sqlite3_bind_double(stmt, 2, static_cast<double>(std::get<float>(value)));
      }
      rc = sqlite3_step(stmt);
      if (rc != SQLITE_DONE) *reason = sqlite3_errmsg(conn);
      sqlite3_reset(stmt);
      if (rc != SQLITE_DONE) break;
      rc = SQLITE_OK;
    }
    sqlite3_clear_bindings(stmt);  // The key binding points into `rows`.
    if (rc == SQLITE_OK) {
      rc = sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) *reason = sqlite3_errmsg(conn);
    }
  } else {
    *reason = sqlite3_errmsg(conn);
  }
  if (rc == SQLITE_OK) return WriteResult::kWritten;
  // A failed COMMIT can leave the transaction open; SQLite rolls some failures back itself.
  if (!sqlite3_get_autocommit(conn)) sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
  return IsLock(rc) ? WriteResult::kLocked : WriteResult::kFailed;
}

bool SqliteBackend::KeepUnsaved(const Unsaved& unsaved, std::string* reason) {
  return unsaved_.Write(unsaved, reason);
}

std::optional<StoreBackend::Unsaved> SqliteBackend::ReadUnsaved() {
  return unsaved_.Read();
}

bool SqliteBackend::ForgetUnsaved(std::string* reason) {
  return unsaved_.Remove(reason);
}

std::string SqliteBackend::UnsavedName() const {
  return PathText(unsaved_.path());
}

}  // namespace fl
