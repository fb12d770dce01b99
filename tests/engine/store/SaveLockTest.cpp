// One game per save: the lock beside the save is had by one holder at a time, a refusal names the
// folder and the holder, and a lock file left by a game that is gone blocks nobody.
#include "engine/store/SaveLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/engine/store/StoreTestSupport.h"

namespace fl {
namespace {

using storetest::WriteBytes;
namespace fs = std::filesystem;

class SaveLockTest : public storetest::StoreTest {};

TEST_F(SaveLockTest, ASecondHolderIsRefusedWithTheFolderAndTheHoldersProcess) {
  auto first = std::make_unique<SaveLock>();
  ASSERT_TRUE(first->Take(dir_));
  SaveLock second;
  EXPECT_FALSE(second.Take(dir_));
  EXPECT_EQ(second.refusal(),
            "the save in '" + dir_.string() + "' is in use by another game (process " +
                std::to_string(::getpid()) + "); not starting a second game on it");
  first.reset();
  SaveLock third;
  EXPECT_TRUE(third.Take(dir_)) << "let go with its holder";
}

TEST_F(SaveLockTest, ALockFileOfAGameThatIsGoneBlocksNobody) {
  WriteBytes(dir_ / "prefs.lock", "999999999\n");
  SaveLock lock;
  EXPECT_TRUE(lock.Take(dir_));
  EXPECT_EQ(storetest::ReadBytes(dir_ / "prefs.lock"), std::to_string(::getpid()) + "\n");
}

TEST_F(SaveLockTest, AMissingFolderIsMade) {
  SaveLock lock;
  EXPECT_TRUE(lock.Take(dir_ / "new" / "folder"));
  EXPECT_TRUE(fs::exists(dir_ / "new" / "folder" / "prefs.lock"));
}

}  // namespace
}  // namespace fl
