// Where a file lies, as the program's guards on its targets and its search for content ask:
// resolved through links and "..", part by part, so a sibling folder sharing a prefix is not
// inside and a link out leads out.
#include "app/ResolvedPath.h"

#include <gtest/gtest.h>

#include "app/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ResolvedPathTest, AFileLiesInsideAFolderOnlyAsItResolves) {
  const std::optional<TempFolder> temp = TempFolder::Make("resolved-path-test");
  ASSERT_TRUE(temp);
  const fs::path root = temp->path();
  fs::create_directories(root / "data" / "outbox");
  fs::create_directories(root / "database");
  fs::create_directory_symlink(root / "database", root / "data" / "away");
  fs::create_directory_symlink(root / "data", root / "to-data");
  struct Case {
    fs::path file, folder;
    bool inside;
  } cases[] = {
      {root / "data" / "prefs.sqlite", root / "data", true},
      {root / "data" / "outbox" / "a" / "b.jsonl", root / "data", true},  // not there yet
      {root / "data", root / "data", true},
      {root / "data" / "x.png", root / "data/", true},
      {root / "database" / "x.png", root / "data", false},  // a shared prefix is no parent
      {root / "data" / ".." / "x.png", root / "data", false},
      {root / "data" / "away" / "x.png", root / "data", false},  // a link out leads out
      {root / "to-data" / "x.png", root / "data", true},         // a link in leads in
      {root / "x.png", root / "data", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LiesInside(c.file, c.folder), c.inside) << c.file << " in " << c.folder;
}

TEST(ResolvedPathTest, ARelativePathIsTakenFromTheWorkingFolder) {
  EXPECT_EQ(ResolvedPath("a/../b"), fs::weakly_canonical(fs::current_path()) / "b");
  EXPECT_TRUE(LiesInside("b", fs::current_path()));
  EXPECT_FALSE(LiesInside("..", fs::current_path()));
}

}  // namespace
