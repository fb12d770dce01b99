// Runs the real program the way a player's script would, and reads the store it leaves with
// SQLite itself.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramTest.h"
#include "tests/support/PngHeader.h"

namespace {

using namespace frostline::testing;
using Result = ProgramResult;

// Gives `material` of the content's materials.json the texture `texture`.
void SetTexture(const fs::path& content, const std::string& material, const std::string& texture) {
  nlohmann::json materials = nlohmann::json::parse(ReadFile(content / "materials.json"));
  materials[material]["texture"] = texture;
  std::ofstream(content / "materials.json") << materials.dump(2);
}

class RunProgramTest : public ProgramTest {
 protected:
  fs::path StartScript() {
    const fs::path script = dir / "start.json";
    std::ofstream(script) << R"({"events": [{"frame": 10, "click": "StartButton"}]})";
    return script;
  }
};

TEST_F(RunProgramTest, StartingTheFirstLevelFromAnEmptyDataFolder) {
  const fs::path data = dir / "data";
  Result r = Run("run --frames 40 --data-dir " + data.string() + " --input " +
                 StartScript().string() + " --content " + content.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Start event\n"), std::string::npos) << r.out;
  auto rows = StoreRows(data / "prefs.sqlite");
  using Row = std::pair<std::string, std::string>;
  EXPECT_EQ(rows["Level"], Row("integer", "1"));
  EXPECT_EQ(rows["Money"], Row("integer", "0"));
  EXPECT_EQ(rows["inARowK"], Row("real", "1.0"));
  EXPECT_EQ(rows["CurrentScene"], Row("integer", "0"));
  EXPECT_EQ(rows["Sound"], Row("integer", "0"));
  EXPECT_EQ(rows["Vibr"], Row("integer", "0"));
  EXPECT_EQ(rows["LevelStarted"], Row("integer", "1"));

  // A second process finds the same progress.
  r = Run("run --frames 5 --data-dir " + data.string() + " --content " + content.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(StoreRows(data / "prefs.sqlite")["LevelStarted"], Row("integer", "1"));
}

TEST_F(RunProgramTest, MalformedSceneExitsWithTwoNamingFileAndPointer) {
  const fs::path broken = dir / "content";
  fs::copy(content, broken, fs::copy_options::recursive);
  std::string scene = ReadFile(broken / "scene.json");
  const std::string needle = "\"fieldOfView\": 60";
  ASSERT_NE(scene.find(needle), std::string::npos);
  scene.replace(scene.find(needle), needle.size(), "\"fieldOfView\": 60,,");
  std::ofstream(broken / "scene.json") << scene;
  Result r =
      Run("run --frames 5 --data-dir " + (dir / "data").string() + " --content " + broken.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("scene.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("/objects/0/components/0"), std::string::npos) << r.err;
  EXPECT_EQ(Run("check --content " + broken.string()).status, 2);
  EXPECT_EQ(Run("check --content " + content.string()).status, 0);
}

TEST_F(RunProgramTest, MalformedLevelTemplateExitsWithTwoWhenItIsFirstPlayed) {
  // Level templates are built when first played; a bad one still stops the run as bad content.
  const fs::path broken = dir / "content";
  fs::copy(content, broken, fs::copy_options::recursive);
  std::string level = ReadFile(broken / "levels/level01.json");
  const std::string needle = "\"name\": \"Chunk0\"";
  ASSERT_NE(level.find(needle), std::string::npos);
  level.replace(level.find(needle), needle.size(), "\"name\": 0");
  std::ofstream(broken / "levels/level01.json") << level;
  Result r =
      Run("run --frames 5 --data-dir " + (dir / "data").string() + " --content " + broken.string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("levels/level01.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("/children/0/name"), std::string::npos) << r.err;
  EXPECT_EQ(Run("check --content " + broken.string()).status, 2);
}

// `check` reads every file the programs read, with the code that reads it when the game runs.
TEST_F(RunProgramTest, CheckReportsEveryKindOfBrokenContentFile) {
  const struct {
    const char* file;
    const char* text;
    const char* named;  // what the report names
  } cases[] = {
      {"physics.json", R"({"layers": )", "physics.json: at /: expected well-formed JSON"},
      {"IntegrationSettings.json", R"({"enableAds": 3})",
       "IntegrationSettings.json: at /enableAds"},
      {"input/demo.json", R"({"events": [{"frame": 4294967306, "release": true}]})",
       "demo.json: at /events/0/frame"},
      {"sounds/up.wav", "ID3 an mp3 by another name", "sounds/up.wav: at /: expected a WAV file"},
      {"templates/obstacle.json", R"({"instance": "templates/obstacle"})",
       "obstacle.json: at /instance: expected a template that does not contain itself"},
  };
  for (const auto& c : cases) {
    const fs::path broken = dir / "content";
    fs::remove_all(broken);
    fs::copy(content, broken, fs::copy_options::recursive);
    std::ofstream(broken / c.file) << c.text;
    Result r = Run("check --content " + broken.string());
    EXPECT_EQ(r.status, 2) << c.file << ": " << r.out << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.file << ": " << r.err;
  }
  // A template that contains itself used to overflow the stack of `run` as well.
  Result r = Run("run --frames 5 --data-dir " + (dir / "data").string() + " --content " +
                 (dir / "content").string());
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("does not contain itself"), std::string::npos) << r.err;
}

// Content may name only pictures inside its folder, and none larger than the limit: `check`
// and a run both refuse the rest as bad content, naming the file and the pointer.
TEST_F(RunProgramTest, PicturesOutsideTheContentOrTooLargeAreBadContent) {
  const struct {
    const char* what;
    std::function<void(const fs::path& content)> spoil;
    const char* named;  // what the report names
  } cases[] = {
      {"a texture at an absolute path",
       [](const fs::path& c) { SetTexture(c, "Belt", "/etc/hostname"); },
       "materials.json: at /Belt/texture: expected a picture inside the content folder"},
      {"a texture that climbs out",
       [](const fs::path& c) { SetTexture(c, "Belt", "../../../x.png"); },
       "materials.json: at /Belt/texture: expected a picture inside the content folder"},
      {"a sprite of sixteen thousand pixels square",
       [](const fs::path& c) {
         std::ofstream(c / "sprites/bar.png", std::ios::binary) << fltest::PngHeader(16000, 16000);
       },
       "expected a picture of at most 4096x4096 pixels (sprites/bar.png is 16000x16000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path spoilt = dir / "content";
    fs::remove_all(spoilt);
    fs::copy(content, spoilt, fs::copy_options::recursive);
    c.spoil(spoilt);
    Result r = Run("check --content " + spoilt.string());
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    r = Run("run --frames 5 --data-dir " + (dir / "data").string() + " --content " +
            spoilt.string());
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
  }
}

TEST_F(RunProgramTest, CheckReadsNoInputTrackFromOutsideTheContent) {
  const fs::path spoilt = dir / "content";
  fs::copy(content, spoilt, fs::copy_options::recursive);
  std::ofstream(dir / "elsewhere.json") << R"({"events": []})";
  fs::create_symlink(dir / "elsewhere.json", spoilt / "input/elsewhere.json");
  Result r = Run("check --content " + spoilt.string());
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_NE(r.err.find("elsewhere.json: at /: expected a file inside the content folder"),
            std::string::npos)
      << r.err;
  fs::remove(spoilt / "input/elsewhere.json");
  fs::create_symlink("lose.json", spoilt / "input/alias.json");
  EXPECT_EQ(Run("check --content " + spoilt.string()).status, 0) << "a link inside is fine";
}

TEST_F(RunProgramTest, CorruptStoreIsReportedReplacedAndKeptAside) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  std::ofstream(data / "prefs.sqlite") << "this is not a database, it is a shopping list";
  Result r = Run("run --frames 5 --data-dir " + data.string() + " --content " + content.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Warning: "), std::string::npos) << r.err;
  EXPECT_EQ(StoreRows(data / "prefs.sqlite")["Level"].second, "1") << "a new game started";
  bool keptAside = false;
  for (const auto& e : fs::directory_iterator(data))
    keptAside = keptAside || (e.path().filename().string().find("corrupt") != std::string::npos &&
                              ReadFile(e.path()).find("shopping list") != std::string::npos);
  EXPECT_TRUE(keptAside);
}

// Another process holds the save file locked for 1.5 s while the game starts (a backup tool, a
// second copy of the game): the game waits for it behind its cover and plays on from the saved
// progress, and nothing saved before is lost.
TEST_F(RunProgramTest, ASaveLockedByAnotherProcessAtStartIsWaitedForAndNothingIsLost) {
  const fs::path data = dir / "data";
  const fs::path file = data / "prefs.sqlite";
  ASSERT_EQ(Run("run --bot greedy --levels 5 --data-dir " + data.string()).status, 0);
  const auto saved = StoreRows(file);
  ASSERT_EQ(saved.at("Level").second, "6");
  // The same two levels played from a copy of that save that nobody locks: the game that had to
  // wait must end exactly where this one does, so it lost nothing and started nothing anew.
  const fs::path undisturbed = dir / "undisturbed";
  fs::copy(data, undisturbed, fs::copy_options::recursive);
  ASSERT_EQ(Run("run --bot greedy --levels 2 --data-dir " + undisturbed.string()).status, 0);
  const auto expected = StoreRows(undisturbed / "prefs.sqlite");
  ASSERT_EQ(expected.at("Level").second, "8");

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                         "UPDATE prefs SET value = value;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  Result r;
  std::thread game([&] { r = Run("run --bot greedy --levels 2 --data-dir " + data.string()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  sqlite3_close(holder);  // rolls back and lets go
  game.join();

  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE((r.out + r.err).find("database is locked"), std::string::npos)
      << "the log says what happened";
  EXPECT_NE(r.out.find("level 6 won"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("level 7 won"), std::string::npos) << r.out;
  const auto after = StoreRows(file);
  EXPECT_EQ(after.at("Level").second, "8");
  // Which skin a draw gives depends on the random numbers the frames spent waiting drew; how
  // many are owned does not.
  const auto owningSkins = [](std::map<std::string, std::pair<std::string, std::string>> rows) {
    int owned = 0;
    for (auto it = rows.begin(); it != rows.end();)
      if (it->first.rfind("Skin", 0) == 0) {
        owned += it->second.second != "0" ? 1 : 0;
        it = rows.erase(it);
      } else {
        ++it;
      }
    rows["skins owned"] = {"count", std::to_string(owned)};
    return rows;
  };
  EXPECT_EQ(owningSkins(after), owningSkins(expected))
      << "the waiting game plays on from the saved progress";
}

}  // namespace
