// A store that closes while another program holds its file: it waits for a stated time, saying
// so, and what it still cannot write is kept beside the save and merged in by the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace fl {
namespace {

using storetest::LogCapture;
using storetest::MakeWithSql;
using storetest::ReadBytes;
using storetest::Sql;
using storetest::WriteBytes;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Rows = std::map<std::string, std::string>;

// A closing wait short enough for a test; the program's is ten seconds.
constexpr int kCloseWaitMs = 400;

StoreOptions ShortClose() {
  StoreOptions options;
  options.closeWaitMs = kCloseWaitMs;
  return options;
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class StoreCloseTest : public storetest::StoreTest {
 protected:
  fs::path Unsaved() const { return File().string() + ".unsaved"; }

  // A store holding base = 1 on disk and three saves the lock keeps off it.
  std::unique_ptr<Store> SaveUnderLock(Sql& holder, StoreOptions options = ShortClose()) {
    auto store = std::make_unique<Store>(File(), options);
    store->SetInt("base", 1);
    EXPECT_TRUE(store->Save());
    holder.Exec("BEGIN EXCLUSIVE");
    store->SetInt("base", 2);
    store->SetInt("level", 7);
    store->SetFloat("speed", 2.5f);
    EXPECT_FALSE(store->Save());
    return store;
  }
};

const Rows kAllSaved = {{"base", "integer:2"}, {"level", "integer:7"}, {"speed", "real:2.5"}};

TEST_F(StoreCloseTest, ALockLetGoWhileClosingWaitsIsWaitedForAndTheSaveLands) {
  Sql holder(File());
  auto store = SaveUnderLock(holder);
  LogCapture log;
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    holder.Exec("ROLLBACK");
  });
  const Clock::time_point start = Clock::now();
  store.reset();
  const auto took = Clock::now() - start;
  letGo.join();
  EXPECT_GE(took, std::chrono::milliseconds(150));
  EXPECT_LT(took, std::chrono::milliseconds(kCloseWaitMs));
  EXPECT_EQ(Sql(File()).Rows(), kAllSaved);
  EXPECT_FALSE(fs::exists(Unsaved()));
  const auto& warnings = log.Of(LogType::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("waiting up to 0.4 s to save 3 keys"), std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find("saved to '" + File().string() + "' after waiting"), std::string::npos)
      << warnings[1];
  EXPECT_TRUE(log.Of(LogType::Error).empty());
}

TEST_F(StoreCloseTest, ALockHeldPastTheWaitKeepsTheKeysAsideForTheNextStartToMergeIn) {
  Sql holder(File());
  auto store = SaveUnderLock(holder);
  {
    LogCapture log;
    const Clock::time_point start = Clock::now();
    store.reset();
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kCloseWaitMs));
    EXPECT_TRUE(Has(log.Of(LogType::Warning), "waiting up to 0.4 s to save 3 keys"));
    EXPECT_TRUE(Has(log.Of(LogType::Warning), "3 saved keys could not reach '" + File().string() +
                                                  "'; kept them in '" + Unsaved().string() + "'"));
    EXPECT_TRUE(log.Of(LogType::Error).empty()) << "nothing was lost";
  }
  ASSERT_TRUE(fs::exists(Unsaved()));
  EXPECT_EQ(holder.Rows(), (Rows{{"base", "integer:1"}}));
  holder.Exec("ROLLBACK");

  LogCapture log;
  Store next(File());
  EXPECT_EQ(next.GetInt("level"), 7);
  EXPECT_EQ(next.GetFloat("speed"), 2.5f);
  EXPECT_EQ(next.GetInt("base"), 2) << "the kept value is newer than the file's";
  EXPECT_EQ(Sql(File()).Rows(), kAllSaved) << "merged and written at the start";
  EXPECT_FALSE(fs::exists(Unsaved())) << "gone once written";
  EXPECT_TRUE(Has(log.Of(LogType::Warning), "merged 3 keys that the last run could not save"));
}

TEST_F(StoreCloseTest, AFailureThatIsNoLockIsNotWaitedForButKeptAsideAtOnce) {
  Sql holder(File());
  auto store = SaveUnderLock(holder);
  holder.Exec("ROLLBACK");
  holder.Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk says no'); "
      "END;");
  LogCapture log;
  const Clock::time_point start = Clock::now();
  store.reset();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kCloseWaitMs));
  EXPECT_FALSE(Has(log.Of(LogType::Warning), "waiting"));
  EXPECT_TRUE(Has(log.Of(LogType::Warning), "kept them in '" + Unsaved().string() + "'"));
  EXPECT_TRUE(fs::exists(Unsaved()));
}

TEST_F(StoreCloseTest, KeysOfARunThatNeverReadTheFileDoNotOverrideWhatTheFileHolds) {
  MakeWithSql(File(),
              "PRAGMA journal_mode=DELETE; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
              "INSERT INTO prefs VALUES('coins', 5);");
  {
    Sql holder(File());
    holder.Exec("BEGIN EXCLUSIVE");  // with a rollback journal this keeps readers out too
    Store blind(File(), ShortClose());
    ASSERT_FALSE(blind.Loaded());
    blind.SetInt("coins", 0);
    blind.SetInt("gems", 2);
    EXPECT_FALSE(blind.Save());
  }  // the store closes first, while the file is still locked
  ASSERT_TRUE(fs::exists(Unsaved()));
  LogCapture log;
  Store next(File());
  EXPECT_EQ(next.GetInt("coins"), 5) << "set without knowing the file: the file wins";
  EXPECT_EQ(next.GetInt("gems"), 2);
  EXPECT_EQ(Sql(File()).Rows(), (Rows{{"coins", "integer:5"}, {"gems", "integer:2"}}));
  ASSERT_TRUE(Has(log.Of(LogType::Warning), "merged 1 keys"));
  EXPECT_TRUE(Has(log.Of(LogType::Warning), "the save's values stay for 'coins'"));
  EXPECT_FALSE(fs::exists(Unsaved()));
}

TEST_F(StoreCloseTest, AKeptFileThatIsNotOursIsSetAsideAndIgnored) {
  {
    Store store(File());
    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Save());
  }
  WriteBytes(Unsaved(), "{\"ints\": {\"coins\": 9");
  LogCapture log;
  Store next(File());
  EXPECT_EQ(next.GetInt("coins"), 5);
  EXPECT_TRUE(Has(log.Of(LogType::Warning), "is not a file of keys left unsaved"));
  EXPECT_FALSE(fs::exists(Unsaved()));
  EXPECT_EQ(ReadBytes(Unsaved().string() + ".corrupt"), "{\"ints\": {\"coins\": 9");
}

}  // namespace
}  // namespace fl
