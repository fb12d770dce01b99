#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace fl {
namespace {

using storetest::LogCapture;
using storetest::MakeWithSql;
using storetest::ReadBytes;
using storetest::Sql;
using storetest::StoreTest;
using storetest::WriteBytes;

namespace fs = std::filesystem;
using Value = std::variant<int, float>;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

std::uint32_t Bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

struct Entry {
  std::string key;
  Value value;
};

// Values at the edges of both types, and keys that would break naive SQL text building.
const std::vector<Entry>& EdgeEntries() {
  static const std::vector<Entry> entries = {
      {"coins", 0},
      {"best.score", kIntMax},
      {"debt", kIntMin},
      {"lives", -1},
      {"volume", 0.1f},
      {"third", 1.0f / 3.0f},
      {"negative.zero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"huge", -std::numeric_limits<float>::max()},
      {"forever", kInf},
      {"", 5},
      {"key with spaces", 6},
      {"клавиша ü", 7},
      {"it's \"quoted\"; DROP TABLE prefs; --", 8},
      {std::string("nul\0inside", 10), 9},
  };
  return entries;
}

void Put(Store& store, const Entry& e) {
  if (const int* i = std::get_if<int>(&e.value)) {
    store.SetInt(e.key, *i);
  } else {
    store.SetFloat(e.key, std::get<float>(e.value));
  }
}

TEST_F(StoreTest, SavedValuesSurviveRestartExactly) {
  {
    Store store(File());
    for (const Entry& e : EdgeEntries())
      Put(store, e);
    ASSERT_TRUE(store.Save());
  }
  Store reopened(File());
  for (const Entry& e : EdgeEntries()) {
    SCOPED_TRACE("key '" + e.key + "'");
    ASSERT_TRUE(reopened.HasKey(e.key));
    if (const int* i = std::get_if<int>(&e.value)) {
      EXPECT_EQ(reopened.GetInt(e.key, 12345), *i);
    } else {
      EXPECT_EQ(Bits(reopened.GetFloat(e.key, 12345.0f)), Bits(std::get<float>(e.value)));
    }
  }
}

TEST_F(StoreTest, FileHoldsIntegersAndRealsReadableWithPlainSql) {
  Store store(File());
  for (const Entry& e : EdgeEntries())
    Put(store, e);
  ASSERT_TRUE(store.Save());

  // Read while the store is still open: Save() alone must have put everything on disk.
  Sql sql(File());
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(
      sqlite3_prepare_v2(sql.Handle(), "SELECT typeof(value), value FROM prefs WHERE key = ?1", -1,
                         &stmt, nullptr),
      SQLITE_OK);
  for (const Entry& e : EdgeEntries()) {
    SCOPED_TRACE("key '" + e.key + "'");
    sqlite3_bind_text(stmt, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    if (const int* i = std::get_if<int>(&e.value)) {
      EXPECT_EQ(Sql::Text(stmt, 0), "integer");
      EXPECT_EQ(sqlite3_column_int64(stmt, 1), *i);
    } else {
      EXPECT_EQ(Sql::Text(stmt, 0), "real");
      EXPECT_EQ(sqlite3_column_double(stmt, 1), static_cast<double>(std::get<float>(e.value)));
    }
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  EXPECT_EQ(sql.Rows().size(), EdgeEntries().size());
}

TEST_F(StoreTest, ChangesWithoutSaveAreLostOnRestart) {
  {
    Store store(File());
    store.SetInt("level", 3);
    store.SetFloat("volume", 0.5f);
    ASSERT_TRUE(store.Save());
    store.SetInt("level", 4);
    store.SetFloat("volume", 0.25f);
    store.SetInt("unsaved", 1);
    EXPECT_EQ(store.GetInt("level"), 4);
  }
  Store reopened(File());
  EXPECT_EQ(reopened.GetInt("level"), 3);
  EXPECT_EQ(reopened.GetFloat("volume"), 0.5f);
  EXPECT_FALSE(reopened.HasKey("unsaved"));
  EXPECT_EQ(reopened.GetInt("unsaved", -7), -7);
}

TEST_F(StoreTest, SaveWritesOnlyKeysChangedSinceTheLastSave) {
  Store store(File());
  store.SetInt("a", 1);
  store.SetInt("b", 1);
  ASSERT_TRUE(store.Save());
  Sql sql(File());
  sql.Exec("UPDATE prefs SET value = 50 WHERE key = 'b'");

  store.SetInt("a", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(sql.Rows(),
            (std::map<std::string, std::string>{{"a", "integer:2"}, {"b", "integer:50"}}));
}

TEST_F(StoreTest, ChangingAKeysTypeReplacesItsRow) {
  {
    Store store(File());
    store.SetInt("speed", 3);
    ASSERT_TRUE(store.Save());
    store.SetFloat("speed", 2.5f);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(Sql(File()).Rows(), (std::map<std::string, std::string>{{"speed", "real:2.5"}}));
  EXPECT_EQ(Store(File()).GetFloat("speed"), 2.5f);
}

TEST_F(StoreTest, CreatesMissingFolders) {
  const fs::path file = File("a/b");
  LogCapture log;
  {
    Store store(file);
    store.SetInt("coins", 4);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(Store(file).GetInt("coins"), 4);
  EXPECT_TRUE(log.Of(LogType::Error).empty());
  EXPECT_TRUE(log.Of(LogType::Warning).empty());
}

TEST(StoreValues, AbsentKeysReturnTheDefault) {
  Store store;
  store.SetInt("other", 1);
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", 42), 42);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
}

TEST(StoreValues, ReadingWithTheOtherTypeConverts) {
  struct Case {
    const char* what;
    Value stored;
    int asInt;
    float asFloat;
  };
  const Case cases[] = {
      {"int as float", 7, 7, 7.0f},
      {"int beyond float precision rounds", 16777217, 16777217, 16777216.0f},
      {"float truncates", 2.9f, 2, 2.9f},
      {"negative float truncates toward zero", -2.9f, -2, -2.9f},
      {"float above int range saturates", 3e9f, kIntMax, 3e9f},
      {"float below int range saturates", -3e9f, kIntMin, -3e9f},
      {"infinity saturates", kInf, kIntMax, kInf},
      {"negative infinity saturates", -kInf, kIntMin, -kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store store;
    Put(store, {"k", c.stored});
    // The default is for absent keys only; a present key always converts.
    EXPECT_EQ(store.GetInt("k", 99), c.asInt);
    EXPECT_EQ(store.GetFloat("k", 99.0f), c.asFloat);
  }
}

TEST_F(StoreTest, NanIsRefusedAndTheOldValueKept) {
  LogCapture log;
  {
    Store store(File());
    store.SetFloat("volume", 0.75f);
    store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store.GetFloat("volume"), 0.75f);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(Store(File()).GetFloat("volume"), 0.75f);
  ASSERT_EQ(log.Of(LogType::Warning).size(), 1u);
  EXPECT_NE(log.Of(LogType::Warning)[0].find("volume"), std::string::npos);
}

// Each maker leaves something at `file` that is not a usable store and that once held "coins".
struct Damage {
  const char* what;
  std::function<void(const fs::path&)> make;
};

// A real store file with one page overwritten. Page 2 is the prefs table and page 3 its key
// index, the first two things ever created in the file.
void DamagePage(const fs::path& file, std::size_t page) {
  {
    Store store(file);
    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Save());
  }
  std::string bytes = ReadBytes(file);
  const std::size_t pageSize =
      (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  ASSERT_GE(bytes.size(), page * pageSize);
  for (std::size_t i = 0; i < 64; ++i)
    bytes[(page - 1) * pageSize + i] = '\xff';
  WriteBytes(file, bytes);
}

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"garbage bytes",
       [](const fs::path& file) {
         std::string bytes(8192, '\0');
         std::uint32_t x = 12345;
         for (char& b : bytes) {
           x = x * 1664525u + 1013904223u;
           b = static_cast<char>(x >> 24);
         }
         WriteBytes(file, bytes);
       }},
      {"prefs with other columns",
       [](const fs::path& file) {
         MakeWithSql(file,
                     "CREATE TABLE prefs(name TEXT PRIMARY KEY, amount);"
                     "INSERT INTO prefs VALUES('coins', 5);");
       }},
      {"prefs without a primary key",
       [](const fs::path& file) {
         MakeWithSql(file,
                     "CREATE TABLE prefs(key TEXT, value);"
                     "INSERT INTO prefs VALUES('coins', 5);");
       }},
      {"prefs keyed by row number",
       [](const fs::path& file) {
         MakeWithSql(file,
                     "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value);"
                     "INSERT INTO prefs VALUES(1, 5);");
       }},
      {"prefs is a view",
       [](const fs::path& file) {
         MakeWithSql(file, "CREATE VIEW prefs AS SELECT 'coins' AS key, 5 AS value;");
       }},
      {"damaged table page", [](const fs::path& file) { DamagePage(file, 2); }},
      // Only the key index is hurt, so every row still reads; the first save would fail.
      {"damaged key index page", [](const fs::path& file) { DamagePage(file, 3); }},
  };
  return damages;
}

TEST_F(StoreTest, UnreadableFileIsKeptAsideAndReplacedByAWorkingStore) {
  for (std::size_t n = 0; n < Damages().size(); ++n) {
    const Damage& damage = Damages()[n];
    SCOPED_TRACE(damage.what);
    const fs::path file = File("case" + std::to_string(n));
    fs::create_directories(file.parent_path());
    damage.make(file);
    const std::string original = ReadBytes(file);
    ASSERT_FALSE(original.empty());

    {
      LogCapture log;
      Store store(file);
      ASSERT_EQ(log.Of(LogType::Warning).size(), 1u);
      EXPECT_NE(log.Of(LogType::Warning)[0].find(file.string()), std::string::npos)
          << log.Of(LogType::Warning)[0];
      EXPECT_TRUE(log.Of(LogType::Error).empty());
      EXPECT_FALSE(store.HasKey("coins"));
      store.SetInt("coins", 9);
      EXPECT_TRUE(store.Save());
    }

    fs::path aside = file;
    aside += ".corrupt-1";
    EXPECT_EQ(ReadBytes(aside), original);
    LogCapture log;
    EXPECT_EQ(Store(file).GetInt("coins"), 9);
    EXPECT_TRUE(log.Of(LogType::Warning).empty());
  }
}

TEST_F(StoreTest, EarlierUnreadableCopiesAreNeverOverwritten) {
  fs::path first = File();
  first += ".corrupt-1";
  WriteBytes(first, "an older unreadable copy");
  WriteBytes(File(), "not a database, but the player's file all the same");

  Store store(File());
  EXPECT_EQ(ReadBytes(first), "an older unreadable copy");
  EXPECT_EQ(ReadBytes(File().string() + ".corrupt-2"),
            "not a database, but the player's file all the same");
  store.SetInt("coins", 1);
  EXPECT_TRUE(store.Save());
}

TEST_F(StoreTest, RowsTheGameCannotReadAreSkippedAndLeftInTheFile) {
  MakeWithSql(File(),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
              "INSERT INTO prefs VALUES('coins', 5), ('name', 'Ada'), ('big', 1099511627776),"
              "('blob', x'00'), ('nothing', NULL), ('far', 1e300);");
  const auto before = Sql(File()).Rows();

  LogCapture log;
  {
    Store store(File());
    EXPECT_EQ(store.GetInt("coins"), 5);
    for (const char* key : {"name", "big", "blob", "nothing", "far"}) {
      EXPECT_FALSE(store.HasKey(key)) << key;
    }
    EXPECT_EQ(log.Of(LogType::Warning).size(), 5u);
    store.SetInt("coins", 6);
    ASSERT_TRUE(store.Save());
  }
  auto expected = before;
  expected["coins"] = "integer:6";
  EXPECT_EQ(Sql(File()).Rows(), expected);
}

TEST_F(StoreTest, FailedSaveRollsBackLogsAndIsRetriedLater) {
  struct Failure {
    const char* what;
    std::function<void(Sql&)> block;
    std::function<void(Sql&)> unblock;
  };
  const Failure failures[] = {
      {"another connection holds an exclusive lock", [](Sql& sql) { sql.Exec("BEGIN EXCLUSIVE"); },
       [](Sql& sql) { sql.Exec("ROLLBACK"); }},
      // Lets two writes into the transaction, then aborts the next, whatever the write order.
      {"a write fails halfway through",
       [](Sql& sql) {
         sql.Exec(
             "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN (SELECT count(*) FROM prefs) >= 3 "
             "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
       },
       [](Sql& sql) { sql.Exec("DROP TRIGGER refuse"); }},
  };
  for (std::size_t n = 0; n < std::size(failures); ++n) {
    const Failure& failure = failures[n];
    SCOPED_TRACE(failure.what);
    const fs::path file = File("case" + std::to_string(n));
    Store store(file);
    store.SetInt("base", 1);
    ASSERT_TRUE(store.Save());

    Sql sql(file);
    failure.block(sql);
    store.SetInt("base", 2);
    store.SetInt("a", 1);
    store.SetFloat("b", 2.5f);
    store.SetInt("c", 3);
    {
      LogCapture log;
      EXPECT_FALSE(store.Save());
      ASSERT_EQ(log.Of(LogType::Error).size(), 1u);
      EXPECT_NE(log.Of(LogType::Error)[0].find(file.string()), std::string::npos);
    }
    EXPECT_EQ(sql.Rows(), (std::map<std::string, std::string>{{"base", "integer:1"}}));
    EXPECT_EQ(store.GetInt("base"), 2);

    failure.unblock(sql);
    EXPECT_TRUE(store.Save());
    const std::map<std::string, std::string> all = {
        {"base", "integer:2"}, {"a", "integer:1"}, {"b", "real:2.5"}, {"c", "integer:3"}};
    EXPECT_EQ(sql.Rows(), all);
  }
}

// Locks that keep every other connection from reading the file, as another program might hold
// them: a writer on a file with a rollback journal (what older builds left), and a connection
// that has a file in WAL mode to itself.
struct ReadLock {
  const char* what;
  const char* journal;  // the file's journal mode before the lock
  const char* take;
};
const ReadLock kReadLocks[] = {
    {"rollback journal, BEGIN EXCLUSIVE", "DELETE", "BEGIN EXCLUSIVE"},
    {"WAL, exclusive locking mode", "WAL",
     "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value;"},
};

TEST_F(StoreTest, FileLockedAtStartIsNeverWrittenOverByWhatTheRunSetBlind) {
  for (std::size_t n = 0; n < std::size(kReadLocks); ++n) {
    const ReadLock& lock = kReadLocks[n];
    SCOPED_TRACE(lock.what);
    const fs::path file = File("case" + std::to_string(n));
    fs::create_directories(file.parent_path());
    MakeWithSql(file, std::string("PRAGMA journal_mode=") + lock.journal +
                          "; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
                          "INSERT INTO prefs VALUES('coins', 5), ('level', 3);");
    const std::map<std::string, std::string> saved = {{"coins", "integer:5"},
                                                      {"level", "integer:3"}};
    auto holder = std::make_unique<Sql>(file);
    holder->Exec(lock.take);

    LogCapture log;
    Store store(file);
    ASSERT_EQ(log.Of(LogType::Error).size(), 1u);
    EXPECT_NE(log.Of(LogType::Error)[0].find(file.string()), std::string::npos);
    EXPECT_NE(log.Of(LogType::Error)[0].find("locked"), std::string::npos)
        << log.Of(LogType::Error)[0];
    EXPECT_EQ(store.state(), Store::State::kLocked);
    EXPECT_FALSE(store.HasKey("level"));
    // What a game does when it finds nothing: starts over, and saves.
    store.SetInt("coins", 0);
    store.SetInt("gems", 2);
    EXPECT_FALSE(store.Save()) << "held while the file cannot be read";
    EXPECT_EQ(store.TryLoad(), Store::State::kLocked);

    holder.reset();  // an exclusive WAL connection lets go only when it closes
    Sql sql(file);
    EXPECT_EQ(sql.Rows(), saved) << "nothing reached the file while it was locked";
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.Loaded());
    EXPECT_EQ(store.GetInt("coins"), 5) << "set before the file could be read: the file wins";
    EXPECT_EQ(store.GetInt("level"), 3);
    EXPECT_EQ(store.GetInt("gems"), 2) << "a key the file lacks keeps the run's value";
    EXPECT_EQ(sql.Rows(),
              (std::map<std::string, std::string>{
                  {"coins", "integer:5"}, {"gems", "integer:2"}, {"level", "integer:3"}}));
    ASSERT_EQ(log.Of(LogType::Warning).size(), 1u);
    EXPECT_NE(log.Of(LogType::Warning)[0].find("'coins'"), std::string::npos)
        << log.Of(LogType::Warning)[0];
    EXPECT_EQ(log.Of(LogType::Warning)[0].find("'gems'"), std::string::npos);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));

    // From now on the run knows the file's values, and its changes are saved as usual.
    store.SetInt("coins", 6);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(sql.Rows().at("coins"), "integer:6");
  }
}

TEST_F(StoreTest, ReadingLateKeepsTheRunsKeysWhenTheFileHasNone) {
  Sql sql(File());
  sql.Exec("PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);");
  sql.Exec("BEGIN EXCLUSIVE");
  LogCapture log;
  Store store(File());
  store.SetInt("level", 1);
  store.SetFloat("speed", 1.5f);
  EXPECT_FALSE(store.Save());
  sql.Exec("ROLLBACK");
  EXPECT_EQ(store.TryLoad(), Store::State::kLoaded);
  EXPECT_TRUE(sql.Rows().empty()) << "reading writes nothing by itself";
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(sql.Rows(),
            (std::map<std::string, std::string>{{"level", "integer:1"}, {"speed", "real:1.5"}}));
  EXPECT_TRUE(log.Of(LogType::Warning).empty());
}

TEST_F(StoreTest, MergedSavesAreOneCommitOfWhatEachSaveSaw) {
  Store store(File());
  Sql sql(File());
  store.MergeCommits(true);
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Save());
  store.SetInt("b", 2);
  store.SetInt("a", 3);
  EXPECT_TRUE(store.Save());
  store.SetInt("unsaved", 4);  // after the last Save(): not part of any save
  EXPECT_TRUE(sql.Rows().empty());
  EXPECT_EQ(store.counters().commits, 0u);

  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.counters().commits, 1u);
  EXPECT_EQ(sql.Rows(),
            (std::map<std::string, std::string>{{"a", "integer:3"}, {"b", "integer:2"}}));
  EXPECT_TRUE(store.Flush()) << "nothing left: no commit";
  EXPECT_EQ(store.counters().commits, 1u);
}

TEST_F(StoreTest, FileIsInWalModeForEveryDurability) {
  for (StoreDurability durability : {StoreDurability::kDurable, StoreDurability::kNone}) {
    const fs::path file = File(durability == StoreDurability::kNone ? "none" : "durable");
    {
      Store store(file, {durability});
      store.SetInt("coins", 3);
      ASSERT_TRUE(store.Save());
      Sql sql(file);
      sqlite3_stmt* stmt = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(sql.Handle(), "PRAGMA journal_mode", -1, &stmt, nullptr),
                SQLITE_OK);
      ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
      EXPECT_EQ(Sql::Text(stmt, 0), "wal");
      sqlite3_finalize(stmt);
    }
    EXPECT_FALSE(fs::exists(file.string() + "-wal")) << "closing folds the log back in";
    EXPECT_EQ(Store(file).GetInt("coins"), 3);
  }
}

TEST_F(StoreTest, AFrameRetriesAHeldSaveOnlyWhenDue) {
  for (const int spacingMs : {3600 * 1000, 0}) {
    SCOPED_TRACE("retry spacing " + std::to_string(spacingMs) + " ms");
    const fs::path file = File(std::to_string(spacingMs));
    Store store(file, {StoreDurability::kDurable, 0, 0, spacingMs});
    store.SetInt("base", 1);
    ASSERT_TRUE(store.Save());
    store.MergeCommits(true);
    auto holder = std::make_unique<Sql>(file);
    holder->Exec("BEGIN IMMEDIATE");
    store.SetInt("base", 2);
    store.Save();
    LogCapture log;
    EXPECT_FALSE(store.FlushWhenDue());
    EXPECT_FALSE(store.FlushWhenDue());
    EXPECT_EQ(store.counters().failedCommits, spacingMs > 0 ? 1u : 2u);
    EXPECT_EQ(log.Of(LogType::Error).size(), 1u) << "a run of failures is reported once";
    holder.reset();
    if (spacingMs > 0) {
      EXPECT_FALSE(store.FlushWhenDue()) << "not due yet";
      EXPECT_TRUE(store.Flush()) << "an explicit flush tries at once";
    } else {
      EXPECT_TRUE(store.FlushWhenDue());
    }
    EXPECT_EQ(Sql(file).Rows().at("base"), "integer:2");
    EXPECT_EQ(log.Of(LogType::Log).size(), 1u) << "saving works again";
  }
}

TEST(StoreCurrent, FallsBackToOneProcessWideMemoryStore) {
  Store& fallback = Store::Current();
  EXPECT_EQ(&Store::Current(), &fallback);
  fallback.SetInt("fallback.only", 1);
  EXPECT_TRUE(fallback.Save());

  Store installed;
  Store::SetCurrent(&installed);
  EXPECT_EQ(&Store::Current(), &installed);
  EXPECT_FALSE(Store::Current().HasKey("fallback.only"));

  Store::SetCurrent(nullptr);
  EXPECT_EQ(&Store::Current(), &fallback);
  EXPECT_EQ(Store::Current().GetInt("fallback.only"), 1);
}

TEST(StoreCurrent, DestroyingTheInstalledStoreUninstallsIt) {
  Store& fallback = Store::Current();
  {
    Store installed;
    Store::SetCurrent(&installed);
    ASSERT_EQ(&Store::Current(), &installed);
  }
  EXPECT_EQ(&Store::Current(), &fallback);
}

}  // namespace
}  // namespace fl
