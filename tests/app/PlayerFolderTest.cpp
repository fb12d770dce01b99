// Whose save a run plays on. `play` is the player's game: it keeps their save in
// $XDG_DATA_HOME/frostline. `run` is for scripts and tests: without --data-dir it plays a new game
// on a fresh temporary folder, removed at the end, and never touches the player's save.
#include <functional>
#include <map>
#include <regex>
#include <string>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

class PlayerFolderTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directories(dir / "tmp");
  }
  // The program with the player's folders and the temporary folder under the test's own.
  std::string Program() const {
    return "XDG_DATA_HOME=" + Xdg().string() + " HOME=" + (dir / "home").string() +
           " TMPDIR=" + (dir / "tmp").string() + " " + FROSTLINE_BIN;
  }
  fs::path Xdg() const { return dir / "xdg"; }
  fs::path PlayersFolder() const { return Xdg() / "frostline"; }
  // Every file under `folder` with a hash of its bytes.
  static std::map<std::string, size_t> Files(const fs::path& folder) {
    std::map<std::string, size_t> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file())
        files[fs::relative(e.path(), folder).string()] =
            std::hash<std::string>()(ReadFile(e.path()));
    return files;
  }
};

TEST_F(PlayerFolderTest, RunWithoutADataFolderLeavesThePlayersSaveAlone) {
  // The player has got to level 3.
  ASSERT_EQ(Run("run --bot greedy --levels 2 --data-dir " + PlayersFolder().string(), {}, Program())
                .status,
            0);
  ASSERT_EQ(StoreRows(PlayersFolder() / "prefs.sqlite").at("Level").second, "3");
  const auto before = Files(PlayersFolder());

  const ProgramResult r = Run("run --bot greedy --levels 1", {}, Program());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("level 1 won: "), std::string::npos) << "a new game:\n" << r.out;
  EXPECT_EQ(Files(PlayersFolder()), before);
  EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the fresh folder is removed at the end";
}

TEST_F(PlayerFolderTest, RunWithoutADataFolderCreatesNoPlayersFolder) {
  const ProgramResult r = Run("run --frames 30", {}, Program());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(Xdg()));
  EXPECT_FALSE(fs::exists(dir / "home"));
}

TEST_F(PlayerFolderTest, VerboseNamesTheFreshFolder) {
  const ProgramResult r = Run("run --frames 30 --verbose", {}, Program());
  ASSERT_EQ(r.status, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(
      std::regex_search(r.out, m, std::regex("data folder ([^ \n]+) \\(removed at the end")))
      << r.out;
  const fs::path fresh = m[1].str();
  EXPECT_EQ(fresh.parent_path(), dir / "tmp");
  EXPECT_FALSE(fs::exists(fresh));
}

TEST_F(PlayerFolderTest, AnEmptyDataFolderIsRefused) {
  const ProgramResult r = Run("run --frames 30 --data-dir ''", {}, Program());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(Xdg()));
}

// SDL's off-screen driver, asked for by name: a window nobody sees, enough to show where the
// save goes.
TEST_F(PlayerFolderTest, PlayKeepsThePlayersSave) {
  const ProgramResult r = Run("play --frames 30", {}, "SDL_VIDEODRIVER=offscreen " + Program());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(fs::exists(PlayersFolder() / "prefs.sqlite"));
  EXPECT_EQ(StoreRows(PlayersFolder() / "prefs.sqlite").at("Level").second, "1");
}

// No display at all: nothing is played where nobody can see it.
TEST_F(PlayerFolderTest, PlayWithoutADisplayCannotOpenAWindow) {
  fs::create_directories(dir / "runtime");
  const ProgramResult r =
      Run("play --frames 30", {},
          "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" +
              (dir / "runtime").string() + " " + Program());
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot open a window"), std::string::npos) << r.err;
}

}  // namespace
