// A store that closes while another program holds its file: it waits for a stated time, saying
// so, and what it still cannot write is kept beside the save and merged in by the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A kept file that cannot be opened (its permissions say no) is no damage: it stays where it
// is, with a warning, and a start that can read it merges it in.
TEST_F(StoreCloseTest, AKeptFileThatCannotBeOpenedStaysForAStartThatCan) {
  {
    Sql holder(File());
    SaveUnderLock(holder).reset();
  }
  ASSERT_TRUE(fs::exists(Unsaved()));
  ASSERT_EQ(::chmod(Unsaved().c_str(), 0), 0);
  {
    LogCapture log;
    storetest::WithoutRootsPowers([&] {
      Store next(File());
      EXPECT_EQ(next.GetInt("level"), 0);
    });
    EXPECT_TRUE(Has(log.Of(LogType::Warning),
                    "cannot read '" + Unsaved().string() + "' (Permission denied); left it there"));
    EXPECT_FALSE(Has(log.Of(LogType::Warning), "is not a file of keys left unsaved"));
  }
  EXPECT_TRUE(fs::exists(Unsaved()));
  EXPECT_FALSE(fs::exists(Unsaved().string() + ".corrupt"));
  ASSERT_EQ(::chmod(Unsaved().c_str(), 0644), 0);
  Store next(File());
  EXPECT_EQ(next.GetInt("level"), 7);
  EXPECT_FALSE(fs::exists(Unsaved()));
}

// A side file kept by a closing store whose lock was held, then given to another user with
// `mode` in a folder whose sticky bit lets only that user remove it.
class KeptFileOfAnotherTest : public StoreCloseTest {
 protected:
  void SetUp() override {
    StoreCloseTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder and a file to another user needs root";
    Sql holder(File());
    SaveUnderLock(holder).reset();
  }
  void GiveAway(mode_t mode) {
    ASSERT_TRUE(fs::exists(Unsaved()));
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 01777), 0);
    ASSERT_EQ(::chown(Unsaved().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(Unsaved().c_str(), mode), 0);
  }
  // A start that merges the kept keys and saves level 8 after them.
  void MergeAndSaveOn() {
    storetest::WithoutRootsPowers([&] {
      Store next(File());
      EXPECT_EQ(next.GetInt("level"), 7) << "merged";
      next.SetInt("level", 8);
      EXPECT_TRUE(next.Save());
    });
  }
};

// One that cannot be removed is emptied instead: the next start does not merge its old keys
// again over what was saved since.
TEST_F(KeptFileOfAnotherTest, OneThatCannotBeRemovedIsEmptiedAndNotMergedAgain) {
  GiveAway(0666);
  LogCapture log;
  MergeAndSaveOn();
  EXPECT_TRUE(Has(log.Of(LogType::Warning), "cannot remove '" + Unsaved().string() +
                                                "' (Operation not permitted); emptied it"));
  EXPECT_TRUE(log.Of(LogType::Error).empty());
  EXPECT_EQ(ReadBytes(Unsaved()), "");
  Store later(File());
  EXPECT_EQ(later.GetInt("level"), 8) << "the old keys were merged again over the newer save";
  EXPECT_EQ(Sql(File()).Rows().at("level"), "integer:8");
}

// One that can be neither removed nor emptied is an error that says what the next start does.
TEST_F(KeptFileOfAnotherTest, OneThatCanBeNeitherRemovedNorEmptiedIsAnError) {
  GiveAway(0444);
  LogCapture log;
  MergeAndSaveOn();
  ASSERT_EQ(log.Of(LogType::Error).size(), 1u);
  EXPECT_NE(log.Of(LogType::Error)[0].find("'" + Unsaved().string() + "' is in '" +
                                           File().string() + "' now, but cannot remove it"),
            std::string::npos)
      << log.Of(LogType::Error)[0];
  EXPECT_NE(log.Of(LogType::Error)[0].find("the next start merges its keys again"),
            std::string::npos);
}

}  // namespace
}  // namespace fl
