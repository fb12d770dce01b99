#pragma once
// The store's backend on a machine: one connection to its SQLite file, opening it (a damaged file
// is set aside and replaced by an empty one), reading every row, and committing a batch of rows
// in one transaction. It knows nothing of what the rows mean or when to write them; Store decides.
//
// The file runs in write-ahead-log mode: a commit appends to `<file>-wal` and needs a single
// fdatasync with synchronous=FULL (StoreDurability::kDurable), none with synchronous=OFF
// (kNone). A file that refuses WAL (a filesystem without shared memory) keeps its rollback
// journal; FULL is just as safe there, only dearer.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "engine/store/StoreBackend.h"
#include "engine/store/UnsavedFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace fl {

class SqliteBackend : public StoreBackend {
 public:
  using Value = store::Value;

  SqliteBackend(std::filesystem::path file, StoreDurability durability);
  ~SqliteBackend() override;
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  std::string Name() const override;
  // Opens the file (creating it and its folder when missing), waiting up to `waitMs` for
  // another connection's lock, and reads every row into `rows`. kUnreachable also covers damage
  // that could not be moved aside. On failure nothing is open.
  ReadResult Read(int waitMs, std::vector<Row>* rows, std::string* reason) override;
  // Writes `rows` in one transaction.
  WriteResult Write(const std::map<std::string, Value>& rows, int waitMs,
                    std::string* reason) override;
  // In `<file>.unsaved` (UnsavedFile.h).
  bool KeepUnsaved(const Unsaved& unsaved, std::string* reason) override;
  std::optional<Unsaved> ReadUnsaved() override;
  bool ForgetUnsaved(std::string* reason) override;
  std::string UnsavedName() const override;

 private:
  struct Outcome;
  struct CloseDb {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using DbPtr = std::unique_ptr<sqlite3, CloseDb>;
  using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

  Outcome TryOpen(int waitMs, std::vector<Row>* rows);
  Outcome Configure(sqlite3* conn);
  static int PageCount(sqlite3* conn);
  static Outcome CheckShape(sqlite3* conn);
  Outcome ReadRows(sqlite3* conn, std::vector<Row>* rows);
  bool SetAside(std::filesystem::path* aside, std::string* reason);

  std::filesystem::path file_;
  StoreDurability durability_;
  UnsavedFile unsaved_;
  DbPtr db_;
  StmtPtr upsert_;
};

}  // namespace fl
