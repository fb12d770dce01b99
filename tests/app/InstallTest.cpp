// `cmake --install` puts the program in PREFIX/bin, its display module in the game's folder of
// the library folder and its content in PREFIX/share/frostline, and the installed program finds
// both from wherever it is started and wherever the tree is moved. A copy of the program that
// is neither installed nor in its build folder asks for --content, and draws nothing without
// the module of its own build.
#include <cstdlib>
#include <string>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

class InstallTest : public ProgramTest {
 protected:
  // Installs into `prefix`; false (and a failure with the log) when cmake --install fails.
  bool Install(const fs::path& prefix) {
    const std::string install = std::string(CMAKE_COMMAND) + " --install '" + FROSTLINE_BUILD_DIR +
                                "' --prefix '" + prefix.string() + "' > '" +
                                (dir / "install.txt").string() + "' 2>&1";
    const bool done = std::system(install.c_str()) == 0;
    EXPECT_TRUE(done) << ReadFile(dir / "install.txt");
    return done;
  }
};

// A run with one screenshot, from a folder with nothing of the game in it.
std::string ScreenshotRun(const fs::path& shot, const fs::path& data) {
  return "run --frames 3 --screenshot " + shot.string() + " --at 2 --data-dir " + data.string();
}

TEST_F(InstallTest, TheInstalledProgramFindsItsContentFromAnyFolder) {
  const fs::path prefix = dir / "prefix";
  ASSERT_TRUE(Install(prefix));
  const fs::path program = prefix / "bin/frostline";
  ASSERT_TRUE(fs::exists(program));
  ASSERT_TRUE(fs::exists(prefix / "share/frostline/scene.json"));

  // Started from a folder with nothing of the game in it.
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  ProgramResult r = Run("check", elsewhere, program.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("content is sound: " + (prefix / "share/frostline").string()),
            std::string::npos)
      << r.out;
  r = Run("run --bot greedy --frames 120 --data-dir " + (dir / "data").string(), elsewhere,
          program.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Start event"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(dir / "data/prefs.sqlite"));

  // The same program outside any installation or build folder.
  const fs::path stray = dir / "stray/frostline";
  fs::create_directories(stray.parent_path());
  fs::copy_file(program, stray);
  r = Run("check", prefix / "share/frostline", stray.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot find the game's content"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--content"), std::string::npos) << r.err;
  r = Run("check --content " + (prefix / "share/frostline").string(), elsewhere, stray.string());
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(InstallTest, TheInstalledProgramDrawsWithTheModuleOfItsOwnTreeWhereverTheTreeIsMoved) {
  const fs::path prefix = dir / "prefix";
  ASSERT_TRUE(Install(prefix));
  ASSERT_TRUE(fs::is_regular_file(prefix / FROSTLINE_MODULE_DIR / "frostline-display.so"));
  // Moved after the install: nothing of the tree may depend on where it was put.
  const fs::path moved = dir / "moved";
  fs::rename(prefix, moved);
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  const ProgramResult r = Run(ScreenshotRun(dir / "shot.png", dir / "data"), elsewhere,
                              (moved / "bin/frostline").string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "shot.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// A copy of the program laid out as an installed tree, with the content of the source tree: it
// plays headless without its display module, and refuses to draw without it or with the module
// of another build, naming the file it looked for.
TEST_F(InstallTest, WithoutTheModuleOfItsBuildTheProgramOnlyRunsHeadless) {
  const fs::path tree = dir / "tree";
  fs::create_directories(tree / "bin");
  const fs::path program = tree / "bin/frostline";
  fs::copy_file(FROSTLINE_BIN, program);
  const fs::path module = (tree / FROSTLINE_MODULE_DIR / "frostline-display.so").lexically_normal();
  const std::string options = " --content " + content.string();

  ProgramResult r =
      Run("run --frames 30 --data-dir " + (dir / "data").string() + options, {}, program.string());
  EXPECT_EQ(r.status, 0) << r.err;
  for (const std::string& drawing : {ScreenshotRun(dir / "shot.png", dir / "data"),
                                     "play --data-dir " + (dir / "data").string()}) {
    r = Run(drawing + options, {}, program.string());
    EXPECT_EQ(r.status, 1) << drawing << ": " << r.err;
    EXPECT_NE(r.err.find("the display module is missing: " + module.string()), std::string::npos)
        << drawing << ": " << r.err;
  }

  fs::create_directories(module.parent_path());
  fs::copy_file(FROSTLINE_STALE_MODULE, module);
  r = Run(ScreenshotRun(dir / "shot.png", dir / "data") + options, {}, program.string());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(
      r.err.find("frostline: the display module at " + module.string() + " is of another build"),
      std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

}  // namespace
