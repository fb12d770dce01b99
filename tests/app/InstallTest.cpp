// `cmake --install` puts the program in PREFIX/bin and its content in PREFIX/share/frostline,
// and the installed program finds its content from wherever it is started. A copy of the
// program that is neither installed nor in its build folder asks for --content.
#include <cstdlib>
#include <string>

#include "tests/app/ProgramTest.h"

namespace {

using namespace frostline::testing;

class InstallTest : public ProgramTest {};

TEST_F(InstallTest, TheInstalledProgramFindsItsContentFromAnyFolder) {
  const fs::path prefix = dir / "prefix";
  const std::string install = std::string(CMAKE_COMMAND) + " --install '" + FROSTLINE_BUILD_DIR +
                              "' --prefix '" + prefix.string() + "' > '" +
                              (dir / "install.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << ReadFile(dir / "install.txt");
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

}  // namespace
