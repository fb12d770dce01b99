#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "tests/CaseName.h"

using namespace fl;

namespace {

// A behaviour with one field of each kind the loader reads.
class Probe : public Behaviour {
  FL_TYPE(Probe, Behaviour)
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  Color tint;
  Ref<GameObject> target;
  Ref<Text> text;
  Ref<GameObject> prefab;
  Ref<Material> material;
  std::vector<int> numbers;
  int calls = 0;
  void Hit(int by) { calls += by; }
  static void Reflect(TypeBuilder<Probe>& t) {
    t.Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("tint", &Probe::tint)
        .Field("target", &Probe::target)
        .Field("text", &Probe::text)
        .Field("prefab", &Probe::prefab)
        .Field("material", &Probe::material)
        .Field("numbers", &Probe::numbers)
        .Operation("Hit", &Probe::Hit);
  }
};
FL_DEFINE_TYPE(Probe)

class ContentLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("fl_content_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "templates");
    Write("materials.json", R"({"Red": {"color": "#FF0000"}})");
    Write("templates/crate.json", R"({"name": "Crate", "layer": 3,
      "components": [{"type": "Probe", "count": 1, "target": {"ref": "Lid"}}],
      "children": [{"name": "Lid", "components": [{"type": "Text", "text": "lid"}]}]})");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void Write(const std::string& file, const std::string& text) {
    std::ofstream(dir / file) << text;
  }
  ContentError BuildExpectingError(const std::string& scene) {
    Write("scene.json", scene);
    ContentLoader loader(world, dir);
    try {
      loader.BuildScene("scene.json");
    } catch (const ContentError& e) {
      return e;
    }
    ADD_FAILURE() << "the scene loaded";
    return ContentError("", "", "");
  }

  std::filesystem::path dir;
  World world;
};

TEST_F(ContentLoaderTest, BuildsFieldsReferencesTemplatesAndMaterials) {
  Write("scene.json", R"({"objects": [
    {"name": "A", "transform": {"position": [1, 2, 3]},
     "components": [{"type": "Probe", "count": 4, "speed": 2.5, "label": "x", "tint": [0, 1, 0],
                     "target": {"ref": "/B/Inner"}, "text": {"ref": "/B/Inner", "component": "Text"},
                     "prefab": {"asset": "templates/crate"}, "material": {"material": "Red"},
                     "numbers": [1, 2, 3]}]},
    {"name": "B", "children": [{"name": "Inner", "components": [{"type": "Text", "text": "hi"}]}]},
    {"instance": "templates/crate", "name": "Placed", "transform": {"position": [0, 0, 5]},
     "components": {"Probe": {"count": 9}}, "children": {"Lid": {"active": false}}}
  ]})");
  ContentLoader loader(world, dir);
  loader.BuildScene("scene.json");

  auto* probe = world.Find("A")->GetComponent<Probe>();
  EXPECT_EQ(probe->count, 4);
  EXPECT_FLOAT_EQ(probe->speed, 2.5f);
  EXPECT_EQ(probe->label, "x");
  EXPECT_EQ(probe->tint, (Color{0, 1, 0, 1}));
  EXPECT_EQ(probe->target->name, "Inner");
  EXPECT_EQ(probe->text->text, "hi");
  EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_NE(probe->prefab, nullptr);
  EXPECT_TRUE(probe->prefab->isAsset());
  EXPECT_EQ(probe->material->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(world.Find("A")->transform().position(), Vector3(1, 2, 3));

  GameObject* placed = world.Find("Placed");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->layer, 3);
  auto* placedProbe = placed->GetComponent<Probe>();
  EXPECT_EQ(placedProbe->count, 9) << "override";
  EXPECT_EQ(placedProbe->target.get(), &placed->transform().GetChild(0)->gameObject())
      << "a template's own references point inside its instance";
  EXPECT_FALSE(placed->transform().GetChild(0)->gameObject().activeSelf());
}

TEST_F(ContentLoaderTest, ContentCallsBindOperationsWithArguments) {
  Write("scene.json", R"({"objects": [
    {"name": "Target", "components": [{"type": "Probe"}]},
    {"name": "Press", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": "/Target", "component": "Probe"}, "call": "Hit", "args": [3]},
      {"target": {"ref": "/Target"}, "call": "SetActive", "args": [false]}]}]}]})");
  ContentLoader loader(world, dir);
  loader.BuildScene("scene.json");
  auto* probe = world.Find("Target")->GetComponent<Probe>();
  EXPECT_TRUE(ui::Click("Press"));
  EXPECT_EQ(probe->calls, 3);
  EXPECT_FALSE(probe->gameObject().activeSelf());
}

struct BadContent {
  const char* what;
  const char* scene;
  const char* file;
  const char* pointer;
  const char* expected;  // a piece of the "expected" text
};

class ContentErrors : public ContentLoaderTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(ContentErrors, NameFilePointerAndExpectation) {
  const BadContent c = GetParam();
  ContentError e = BuildExpectingError(c.scene);
  EXPECT_EQ(e.file(), c.file) << c.what;
  EXPECT_EQ(e.pointer(), c.pointer) << c.what;
  EXPECT_NE(e.expected().find(c.expected), std::string::npos) << c.what << ": " << e.what();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrors,
    ::testing::Values(
        BadContent{"syntax error inside a nested value",
                   R"({"objects": [{"name": "A"}, {"name": "B", "layer": }]})", "scene.json",
                   "/objects/1/layer", "well-formed JSON"},
        BadContent{
            "wrong type of a field",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "x"}]}]})",
            "scene.json", "/objects/0/components/0/count", "an integer"},
        BadContent{"unknown field",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "cnt": 1}]}]})",
                   "scene.json", "/objects/0/components/0/cnt", "a field of Probe"},
        BadContent{"unknown component type", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
                   "scene.json", "/objects/0/components/0/type", "a known component type"},
        BadContent{
            "reference to a missing object",
            R"({"objects": [{"components": [{"type": "Probe", "target": {"ref": "/Gone"}}]}]})",
            "scene.json", "/objects/0/components/0/target/ref", "an object in the scene"},
        BadContent{
            "reference to an object without the component",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "text": {"ref": "/A"}}]}]})",
            "scene.json", "/objects/0/components/0/text", "a reference to a Text"},
        BadContent{"layer out of range", R"({"objects": [{"layer": 32}]})", "scene.json",
                   "/objects/0/layer", "a layer from 0 to 31"},
        BadContent{"missing template", R"({"objects": [{"instance": "templates/none"}]})",
                   "scene.json", "/objects/0/instance", "a template file"},
        BadContent{"override of a child the template lacks",
                   R"({"objects": [{"instance": "templates/crate", "children": {"Nope": {}}}]})",
                   "scene.json", "/objects/0/children/Nope", "a child the template has"},
        BadContent{
            "unknown material",
            R"({"objects": [{"components": [{"type": "Probe", "material": {"material": "Blue"}}]}]})",
            "scene.json", "/objects/0/components/0/material/material", "a material"},
        BadContent{"call to an unknown operation",
                   R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [
                      {"target": {"ref": "/A", "component": "Probe"}, "call": "Fly"}]}]}]})",
                   "scene.json", "/objects/0/components/0/onClick/0/call",
                   "an operation of Probe"}),
    frostline::testing::ByWhat());

TEST_F(ContentLoaderTest, ErrorsInsideATemplateNameTheTemplate) {
  Write("templates/broken.json",
        R"({"name": "Broken", "components": [{"type": "Probe", "speed": true}]})");
  ContentError e = BuildExpectingError(R"({"objects": [{"instance": "templates/broken"}]})");
  EXPECT_EQ(e.file(), "templates/broken.json");
  EXPECT_EQ(e.pointer(), "/components/0/speed");
}

TEST_F(ContentLoaderTest, TemplateThatContainsItselfIsAnError) {
  Write(
      "templates/loop.json",
      R"({"name": "Loop", "components": [{"type": "Probe", "prefab": {"asset": "templates/loop"}}]})");
  ContentError e = BuildExpectingError(
      R"({"objects": [{"components": [{"type": "Probe", "prefab": {"asset": "templates/loop"}}]}]})");
  EXPECT_NE(std::string(e.what()).find("does not contain itself"), std::string::npos) << e.what();
}

}  // namespace
