// Pictures that content names (a material's texture, an image's sprite) are read from inside the
// content folder only, and only when their header says they are no larger than the limit: the
// checker and the game report any other as bad content, naming the file and the pointer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentRoot.h"
#include "tests/CaseName.h"
#include "tests/engine/content/ContentTestDir.h"
#include "tests/support/PngHeader.h"

using namespace fl;
using fltest::PngHeader;
namespace fs = std::filesystem;

namespace {

// Where a picture is named: a material's texture in materials.json, or an image's sprite in the
// scene. The same names in both, the sprite's without its ".png".
enum class Namer { kTexture, kSprite };

class ContentPicturesTest : public ContentTestDir {
 protected:
  void SetUp() override {
    ContentTestDir::SetUp();
    outside = dir.string() + "_outside";
    fs::remove_all(outside);
    fs::create_directories(outside);
    fs::create_directories(dir / "textures");
    fs::create_directories(dir / "sprites");
    std::ofstream(outside / "pic.png", std::ios::binary) << PngHeader(2, 2);
  }
  void TearDown() override {
    fs::remove_all(outside);
    ContentTestDir::TearDown();
  }
  void Picture(const std::string& file, uint32_t width, uint32_t height) {
    std::ofstream(dir / file, std::ios::binary) << PngHeader(width, height);
  }
  // Checks content that names `name` the way `namer` does; the error, if any.
  std::optional<ContentError> Check(Namer namer, const std::string& name) {
    const std::string quoted = nlohmann::json(name).dump();
    if (namer == Namer::kTexture) {
      Write("materials.json", R"({"Track": {}, "Belt": {"texture": )" + quoted + "}}");
      Write("scene.json", R"({"objects": []})");
    } else {
      Write("materials.json", "{}");
      Write("scene.json", R"({"objects": [{"name": "Icon", "components": [{"type": "Image",
                               "sprite": )" +
                              quoted + "}]}]}");
    }
    ContentLoader loader(world, dir);
    try {
      loader.CheckAll("scene.json");
    } catch (const ContentError& e) {
      return e;
    }
    return std::nullopt;
  }
  // Checks the content naming `name` as `namer` does: sound when `expected` is empty, else an
  // error at the name's place expecting `expected`.
  void ExpectChecked(Namer namer, const std::string& name, const std::string& expected) {
    SCOPED_TRACE(FileOf(namer));
    const auto error = Check(namer, name);
    if (expected.empty()) {
      EXPECT_FALSE(error.has_value()) << error->what();
      return;
    }
    ASSERT_TRUE(error.has_value()) << "it passed";
    EXPECT_EQ(error->file(), FileOf(namer));
    EXPECT_EQ(error->pointer(), PointerOf(namer));
    EXPECT_EQ(error->expected(), expected);
  }
  static std::string FileOf(Namer namer) {
    return namer == Namer::kTexture ? "materials.json" : "scene.json";
  }
  static std::string PointerOf(Namer namer) {
    return namer == Namer::kTexture ? "/Belt/texture" : "/objects/0/components/0/sprite";
  }

  fs::path outside;
};

struct PathCase {
  const char* what;
  std::function<void(const fs::path& content, const fs::path& outside)> make;
  std::string texture;  // as a material names it; a sprite is named the same without ".png"
  bool refused;
};
void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.what;
}

class ContentPicturePaths : public ContentPicturesTest,
                            public ::testing::WithParamInterface<PathCase> {};

TEST_P(ContentPicturePaths, StayInsideTheContentFolder) {
  const PathCase& c = GetParam();
  Picture("textures/real.png", 2, 2);
  Picture("sprites/real.png", 2, 2);
  if (c.make) c.make(dir, outside);
  const std::string expected = c.refused ? "a picture inside the content folder" : "";
  ExpectChecked(Namer::kTexture, c.texture, expected);
  ExpectChecked(Namer::kSprite, c.texture.substr(0, c.texture.size() - 4), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentPicturePaths,
    ::testing::Values(
        PathCase{"a picture in its folder", nullptr, "real.png", false},
        PathCase{"a picture that is not there", nullptr, "nothing.png", false},
        PathCase{"a picture in a folder of its folder",
                 [](const fs::path& content, const fs::path&) {
                   for (const char* folder : {"textures/pack", "sprites/pack"}) {
                     fs::create_directories(content / folder);
                     std::ofstream(content / folder / "pic.png") << PngHeader(2, 2);
                   }
                 },
                 "pack/pic.png", false},
        PathCase{"an absolute path", nullptr, "/etc/hostname.png", true},
        PathCase{"a path that climbs out", nullptr, "../../../x.png", true},
        PathCase{"a path that climbs out and back in", nullptr, "../textures/real.png", true},
        PathCase{"a link to a picture outside",
                 [](const fs::path& content, const fs::path& outside) {
                   fs::create_symlink(outside / "pic.png", content / "textures/linked.png");
                   fs::create_symlink(outside / "pic.png", content / "sprites/linked.png");
                 },
                 "linked.png", true},
        PathCase{"a folder linked outside",
                 [](const fs::path& content, const fs::path& outside) {
                   fs::create_directory_symlink(outside, content / "textures/pack");
                   fs::create_directory_symlink(outside, content / "sprites/pack");
                 },
                 "pack/pic.png", true},
        PathCase{"a link that stays inside",
                 [](const fs::path& content, const fs::path&) {
                   fs::create_symlink("real.png", content / "textures/alias.png");
                   fs::create_symlink("../textures/real.png", content / "sprites/alias.png");
                 },
                 "alias.png", false}),
    frostline::testing::ByWhat());

struct SizeCase {
  const char* what;
  uint32_t width, height;
  bool refused;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << c.what;
}

class ContentPictureSizes : public ContentPicturesTest,
                            public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ContentPictureSizes, AreReadFromTheHeaderAndKeptWithinTheLimit) {
  const SizeCase& c = GetParam();
  Picture("textures/big.png", c.width, c.height);
  Picture("sprites/big.png", c.width, c.height);
  // What a refusal expects, for the picture in `folder`.
  const auto expected = [&c](const std::string& folder) -> std::string {
    if (!c.refused) return "";
    return "a picture of at most 4096x4096 pixels (" + folder + "/big.png is " +
           std::to_string(c.width) + "x" + std::to_string(c.height) + ")";
  };
  ExpectChecked(Namer::kTexture, "big.png", expected("textures"));
  ExpectChecked(Namer::kSprite, "big", expected("sprites"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ContentPictureSizes,
                         ::testing::Values(SizeCase{"one pixel", 1, 1, false},
                                           SizeCase{"exactly at the limit", 4096, 4096, false},
                                           SizeCase{"one column too wide", 4097, 4096, true},
                                           SizeCase{"one row too tall", 4096, 4097, true},
                                           SizeCase{"a narrow strip too tall", 1, 4097, true},
                                           SizeCase{"sixteen thousand square", 16000, 16000, true}),
                         frostline::testing::ByWhat());

TEST(ContentRoot, RefusesWhatLeavesTheFolderAndNothingElse) {
  const fs::path root = fs::temp_directory_path() / "fl_content_root_paths";
  fs::remove_all(root);
  fs::create_directories(root / "textures");
  const ContentRoot content(root);
  for (const char* inside : {"textures/belt.png", "textures/./belt.png", "scene.json", "a/b/c"})
    EXPECT_TRUE(content.Contains(inside)) << inside;
  for (const char* outside : {"", "/etc/hostname", "../x", "textures/../../x", "textures/../x",
                              "textures//etc/hostname", "textures/"})
    EXPECT_FALSE(content.Contains(outside)) << outside;
  EXPECT_FALSE(ContentRoot(root / "missing").Contains("scene.json"))
      << "a folder that is not there holds nothing";
  fs::remove_all(root);
}

}  // namespace
