// A save file that another program holds locked while the game boots: the game waits for it
// behind the cover, and when it stays locked plays a guest game that never overwrites it; the
// first scene load that can read the file brings the saved progress back.
#include <sqlite3.h>
#include <unistd.h>

#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

namespace fs = std::filesystem;

class FlowLockedSaveTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    dir = fs::temp_directory_path() /
          ("frostline-locked-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A player at level 6 with 1113 money, as the previous run left them.
    fl::Store saved(File());
    saved.SetInt("Level", 6);
    saved.SetInt("Money", 1113);
    saved.SetFloat("inARowK", 1);
    saved.SetInt("Skin0", 1);
    ASSERT_TRUE(saved.Save());
  }
  void TearDown() override {
    Unlock();
    SceneFixture::TearDown();  // the game goes before the store it saves to
    disk.reset();
    fs::remove_all(dir);
  }
  fs::path File() const { return dir / "prefs.sqlite"; }

  // Another program takes the file for itself: nobody else can even read it.
  void Lock() {
    ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "UPDATE prefs SET value = value;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  void Unlock() {
    if (holder) sqlite3_close(holder);  // rolls back and lets go
    holder = nullptr;
  }
  // The game's store, opened while the file is locked; each later attempt waits `retryMs`.
  void OpenDiskStore(int retryMs) {
    disk = std::make_unique<fl::Store>(File(),
                                       fl::StoreOptions{fl::StoreDurability::kDurable, 0, retryMs});
    ASSERT_EQ(disk->state(), fl::Store::State::kLocked);
    saved = disk.get();
  }
  int OnDisk(const char* key) const { return fl::Store(File()).GetInt(key, -1); }

  fs::path dir;
  sqlite3* holder = nullptr;
  std::unique_ptr<fl::Store> disk;
};

TEST_F(FlowLockedSaveTest, ABriefLockIsWaitedForBehindTheCover) {
  Lock();
  OpenDiskStore(1);
  Boot();
  Frames(20);
  EXPECT_EQ(SceneController::level, 0) << "no level is chosen while the save is out of reach";
  EXPECT_EQ(controller().blackout->alpha, 1.0f);

  Unlock();
  Frames(3);
  EXPECT_EQ(SceneController::level, 6);
  EXPECT_EQ(controller().money, 1113);
  Frames(2);
  Start();
  crowd().reward = 100;
  WinAndLeave();
  host.reset();  // the program ends: the game, then its store
  disk.reset();
  EXPECT_EQ(OnDisk("Level"), 7);
  EXPECT_EQ(OnDisk("Money"), 1213);
}

TEST_F(FlowLockedSaveTest, ALockThatOutlastsTheWaitGivesAGuestGameThatNeverOverwritesTheSave) {
  Lock();
  OpenDiskStore(0);
  Boot();
  Frames(SceneController::kStoreWaitAttempts + 3);
  EXPECT_EQ(SceneController::level, 1) << "a guest game starts from the beginning";
  EXPECT_EQ(Logged("Saved progress cannot be read yet; this game is not saved until it can be"), 1);

  Unlock();
  Start();
  crowd().reward = 100;
  WinAndLeave();
  EXPECT_EQ(OnDisk("Level"), 6) << "the guest's victory never reached the file";
  EXPECT_EQ(OnDisk("Money"), 1113);
  EXPECT_EQ(SceneController::level, 6) << "the next scene load read the saved progress";
  EXPECT_EQ(controller().money, 1113);

  Start();
  crowd().reward = 50;
  WinAndLeave();
  host.reset();
  disk.reset();
  EXPECT_EQ(OnDisk("Level"), 7);
  EXPECT_EQ(OnDisk("Money"), 1163);
}

}  // namespace
}  // namespace flowtest
