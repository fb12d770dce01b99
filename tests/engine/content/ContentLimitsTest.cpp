// Content that used to crash the loader (endless templates, deep nesting, huge files) or reach
// outside the content folder: each is a content error naming the file and the JSON pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/content/FileSizeLimit.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Reflect.h"
#include "tests/CaseName.h"
#include "tests/engine/content/ContentTestDir.h"

using namespace fl;

namespace {

class Holder : public Behaviour {
  FL_TYPE(Holder, Behaviour)
 public:
  Ref<GameObject> prefab;
  static void Reflect(TypeBuilder<Holder>& t) { t.Field("prefab", &Holder::prefab); }
};
FL_DEFINE_TYPE(Holder)

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i)
    out += s;
  return out;
}

// `levels` objects, each the only child of the one before.
std::string NestedChildren(size_t levels) {
  return Repeat(R"({"name": "N", "children": [)", levels - 1) + R"({"name": "Leaf"})" +
         Repeat("]}", levels - 1);
}

struct Limit {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // written before the scene
  std::string scene;
  const char* file;
  std::string pointer;
  const char* expected;  // a piece of the "expected" text
};

class ContentLimits : public ContentTestDir, public ::testing::WithParamInterface<Limit> {};

TEST_P(ContentLimits, AreContentErrors) {
  const Limit& c = GetParam();
  for (const auto& [file, text] : c.files)
    Write(file, text);
  ContentError e = BuildExpectingError(c.scene);
  EXPECT_EQ(e.file(), c.file) << c.what;
  EXPECT_EQ(e.pointer(), c.pointer) << c.what;
  EXPECT_NE(e.expected().find(c.expected), std::string::npos) << c.what << ": " << e.what();
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, ContentLimits,
    ::testing::Values(
        Limit{"a template that instances itself",
              {{"templates/obstacle.json", R"({"instance": "templates/obstacle"})"}},
              R"({"objects": [{"instance": "templates/obstacle"}]})",
              "templates/obstacle.json",
              "/instance",
              "a template that does not contain itself (templates/obstacle -> templates/obstacle)"},
        Limit{
            "a child that instances its own template",
            {{"templates/obstacle.json",
              R"({"name": "O", "children": [{"name": "Kid", "children": [
                  {"instance": "templates/obstacle"}]}]})"}},
            R"({"objects": [{"name": "Wall", "children": [{"instance": "templates/obstacle"}]}]})",
            "templates/obstacle.json",
            "/children/0/children/0/instance",
            "does not contain itself (templates/obstacle -> templates/obstacle)"},
        Limit{"two templates that instance each other",
              {{"templates/a.json", R"({"instance": "templates/b", "name": "A"})"},
               {"templates/b.json", R"({"name": "B", "children": [{"instance": "templates/a"}]})"}},
              R"({"objects": [{"instance": "templates/a"}]})",
              "templates/b.json",
              "/children/0/instance",
              "(templates/a -> templates/b -> templates/a)"},
        Limit{"an instance that adds its own template",
              {{"templates/crate.json", R"({"name": "Crate"})"},
               {"templates/shelf.json",
                R"({"instance": "templates/crate", "add": [{"instance": "templates/shelf"}]})"}},
              R"({"objects": [{"instance": "templates/shelf"}]})",
              "templates/shelf.json",
              "/add/0/instance",
              "(templates/shelf -> templates/shelf)"},
        Limit{
            "a template asset that instances the template referring to it",
            {{"templates/a.json",
              R"({"name": "A", "components": [{"type": "Holder", "prefab": {"asset": "templates/b"}}]})"},
             {"templates/b.json", R"({"name": "B", "children": [{"instance": "templates/a"}]})"}},
            R"({"objects": [{"instance": "templates/a"}]})",
            "templates/b.json",
            "/children/0/instance",
            "(templates/a -> templates/b -> templates/a)"}),
    frostline::testing::ByWhat());

INSTANTIATE_TEST_SUITE_P(
    Depth, ContentLimits,
    ::testing::Values(
        Limit{"objects one level too deep",
              {},
              R"({"objects": [)" + NestedChildren(ContentLoader::kMaxObjectDepth + 1) + "]}",
              "scene.json",
              "/objects/0" + Repeat("/children/0", ContentLoader::kMaxObjectDepth),
              "objects nested at most 64 levels deep"},
        Limit{"objects of a template count where it is placed",
              {{"templates/tower.json", NestedChildren(10)}},
              R"({"objects": [)" + Repeat(R"({"children": [)", 55) +
                  R"({"instance": "templates/tower"})" + Repeat("]}", 55) + "]}",
              "templates/tower.json",
              Repeat("/children/0", 9),
              "objects nested at most 64 levels deep"},
        Limit{"children nested 40,000 deep",
              {},
              R"({"objects": [)" + NestedChildren(40000) + "]}",
              "scene.json",
              "/objects/0" + Repeat("/children/0", 127),
              "arrays and objects nested at most 256 levels deep"},
        Limit{"a field nested 40,000 arrays deep",
              {},
              R"({"objects": [{"components": [{"type": "Holder", "prefab": )" + Repeat("[", 40000) +
                  Repeat("]", 40000) + "}]}]}",
              "scene.json",
              "/objects/0/components/0/prefab" + Repeat("/0", 251),
              "nested at most 256 levels deep"},
        Limit{"templates nested one deeper than allowed",
              [] {
                std::vector<std::pair<std::string, std::string>> files;
                for (int i = 1; i <= ContentLoader::kMaxTemplateDepth + 1; ++i)
                  files.push_back({"templates/t" + std::to_string(i) + ".json",
                                   R"({"instance": "templates/t)" + std::to_string(i + 1) + "\"}"});
                files.push_back(
                    {"templates/t" + std::to_string(ContentLoader::kMaxTemplateDepth + 2) + ".json",
                     R"({"name": "Leaf"})"});
                return files;
              }(),
              R"({"objects": [{"instance": "templates/t1"}]})", "templates/t32.json", "/instance",
              "templates nested at most 32 deep (templates/t1 -> templates/t2 -> "}),
    frostline::testing::ByWhat());

INSTANTIATE_TEST_SUITE_P(
    Paths, ContentLimits,
    ::testing::Values(
        Limit{"an instance path that climbs out",
              {},
              R"({"objects": [{"instance": "../outside/crate"}]})",
              "scene.json",
              "/objects/0/instance",
              "a template path inside the content folder"},
        Limit{"an instance path that climbs out and back in",
              {{"templates/crate.json", R"({"name": "Crate"})"}},
              R"({"objects": [{"instance": "templates/../templates/crate"}]})",
              "scene.json",
              "/objects/0/instance",
              "a template path inside the content folder"},
        Limit{"an absolute instance path",
              {{"templates/crate.json", R"({"name": "Crate"})"}},
              R"({"objects": [{"instance": "/tmp/crate"}]})",
              "scene.json",
              "/objects/0/instance",
              "a template path inside the content folder"},
        Limit{"an asset path that climbs out",
              {},
              R"({"objects": [{"components": [{"type": "Holder", "prefab": {"asset": "../x"}}]}]})",
              "scene.json",
              "/objects/0/components/0/prefab/asset",
              "a template path inside the content folder"}),
    frostline::testing::ByWhat());

// A template may not leave the content folder through a symbolic link either.
TEST_F(ContentTestDir, TemplatesBehindLinksToOutsideAreErrors) {
  const std::filesystem::path outside = dir.string() + "_outside";
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "crate.json") << R"({"name": "Crate"})";
  std::filesystem::create_symlink(outside / "crate.json", dir / "templates" / "linked.json");
  std::filesystem::create_directory_symlink(outside, dir / "templates" / "elsewhere");
  Write("templates/inside.json", R"({"name": "Inside"})");
  std::filesystem::create_symlink("inside.json", dir / "templates" / "alias.json");

  ContentError e = BuildExpectingError(R"({"objects": [{"instance": "templates/linked"}]})");
  EXPECT_EQ(e.pointer(), "/objects/0/instance");
  EXPECT_NE(e.expected().find("inside the content folder"), std::string::npos) << e.what();
  e = BuildExpectingError(
      R"({"objects": [{"components": [{"type": "Holder", "prefab": {"asset": "templates/elsewhere/crate"}}]}]})");
  EXPECT_EQ(e.pointer(), "/objects/0/components/0/prefab/asset");
  EXPECT_NE(e.expected().find("inside the content folder"), std::string::npos) << e.what();

  // A link that stays inside is fine.
  Write("scene.json", R"({"objects": [{"instance": "templates/alias"}]})");
  ContentLoader loader(world, dir);
  EXPECT_NO_THROW(loader.BuildScene("scene.json"));
  EXPECT_NE(world.Find("Inside"), nullptr);
  std::filesystem::remove_all(outside);
}

TEST_F(ContentTestDir, NestingUpToTheLimitsLoads) {
  for (int i = 1; i <= ContentLoader::kMaxTemplateDepth; ++i)
    Write("templates/t" + std::to_string(i) + ".json",
          i < ContentLoader::kMaxTemplateDepth
              ? R"({"instance": "templates/t)" + std::to_string(i + 1) + "\"}"
              : std::string(R"({"name": "Deepest"})"));
  Write("scene.json", R"({"objects": [)" + NestedChildren(ContentLoader::kMaxObjectDepth - 1) +
                          R"(, {"instance": "templates/t1"}]})");
  ContentLoader loader(world, dir);
  EXPECT_NO_THROW(loader.BuildScene("scene.json"));
  EXPECT_NE(world.Find("Deepest"), nullptr);
}

TEST_F(ContentTestDir, FilesPastTheSizeLimitAreErrors) {
  std::string scene = R"({"objects": []})";
  Write("scene.json", scene + std::string(FileSizeLimit::kMaxBytes - scene.size(), ' '));
  {
    ContentLoader loader(world, dir);
    EXPECT_NO_THROW(loader.BuildScene("scene.json")) << "exactly at the limit";
  }
  Write("scene.json", scene + std::string(FileSizeLimit::kMaxBytes + 1 - scene.size(), ' '));
  ContentLoader loader(world, dir);
  try {
    loader.BuildScene("scene.json");
    ADD_FAILURE() << "a file past the limit loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "scene.json");
    EXPECT_EQ(e.expected(), "a file of at most 16 MiB (it has 16777217 bytes)");
  }
  EXPECT_THROW(JsonFile::Parse(std::string(FileSizeLimit::kMaxBytes + 1, ' '), "x.json"),
               ContentError);
}

}  // namespace
