// A world's saves merged into one commit per frame, and when that commit happens.
#include "engine/store/StoreFlush.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/store/Store.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

// What another process would read from the file right now.
int RowsOnDisk(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  int rows = -1;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    rows = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

class StoreFlushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("frostline-flush-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    store_ = std::make_unique<Store>(dir_ / "prefs.sqlite");
  }
  void TearDown() override {
    world_.reset();
    store_.reset();
    fs::remove_all(dir_);
  }
  fs::path File() const { return dir_ / "prefs.sqlite"; }
  void SaveKey(const std::string& key) {
    store_->SetInt(key, 1);
    store_->Save();
  }

  fs::path dir_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<World> world_ = std::make_unique<World>();
};

TEST_F(StoreFlushTest, SavesOfOneFrameAreOneCommitAtItsEnd) {
  world_->AddSystem<StoreFlush>(*store_);
  int seenInLateUpdate = -2;
  PhaseHook update = world_->phases().Add(Phase::Update, 0, [&] {
    SaveKey("a");
    SaveKey("b");
  });
  PhaseHook late = world_->phases().Add(Phase::LateUpdate, 0, [&] {
    SaveKey("c");
    seenInLateUpdate = RowsOnDisk(File());
  });
  world_->Step();
  EXPECT_EQ(seenInLateUpdate, 0) << "nothing is committed during the frame";
  EXPECT_EQ(RowsOnDisk(File()), 3) << "everything is committed when the frame ends";
  EXPECT_EQ(store_->counters().commits, 1u);
}

TEST_F(StoreFlushTest, SavesMadeDuringTheSceneLoadPhaseBelongToThatFrame) {
  world_->AddSystem<StoreFlush>(*store_);
  PhaseHook load = world_->phases().Add(Phase::SceneLoad, 0, [&] { SaveKey("scene"); });
  world_->Step();
  EXPECT_EQ(RowsOnDisk(File()), 1);
}

TEST_F(StoreFlushTest, SavesMadeBetweenFramesAreCommittedBeforeTheNextFrameRuns) {
  world_->AddSystem<StoreFlush>(*store_);
  SaveKey("boot");  // as the first scene's start-up does, before any frame
  EXPECT_EQ(RowsOnDisk(File()), 0);
  int seenByInput = -2;
  PhaseHook input = world_->phases().Add(Phase::Input, PhaseOrder::kFrameStart,
                                         [&] { seenByInput = RowsOnDisk(File()); });
  world_->Step();
  EXPECT_EQ(seenByInput, 1);
}

TEST_F(StoreFlushTest, TakingTheSystemAwayFlushesAndSavesCommitAtOnceAgain) {
  world_->AddSystem<StoreFlush>(*store_);
  SaveKey("queued");
  world_->RemoveSystem<StoreFlush>();
  EXPECT_EQ(RowsOnDisk(File()), 1);
  SaveKey("direct");
  EXPECT_EQ(RowsOnDisk(File()), 2);
  EXPECT_EQ(store_->counters().commits, 2u);
}

}  // namespace
}  // namespace fl
