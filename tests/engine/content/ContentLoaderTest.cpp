#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/LazyRef.h"
#include "engine/core/PersistentCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "tests/CaseName.h"
#include "tests/engine/content/ContentTestDir.h"

using namespace fl;

namespace {

// A behaviour with one field of each kind the loader reads.
class Probe : public Behaviour {
  FL_TYPE(Probe, Behaviour)
 public:
  enum class Mood : uint8_t { Calm, Cross };
  int count = 0;
  float speed = 0;
  std::string label;
  Color tint;
  Ref<GameObject> target;
  Ref<Text> text;
  Ref<GameObject> prefab;
  Ref<Material> material;
  std::vector<int> numbers;
  std::vector<Ref<GameObject>> items;
  std::vector<PersistentCall> onHit;
  Mood mood = Mood::Calm;
  std::vector<LazyRef<GameObject>> levels;
  int calls = 0;
  Ref<GameObject> aimedAt;
  void Hit(int by) { calls += by; }
  void Aim(Ref<GameObject> at) { aimedAt = at; }
  void Say(int times, std::string what) {
    calls += times;
    label = what;
  }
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
        .Field("items", &Probe::items)
        .Field("onHit", &Probe::onHit)
        .Field("mood", &Probe::mood)
        .Field("levels", &Probe::levels)
        .Operation("Hit", &Probe::Hit)
        .Operation("Aim", &Probe::Aim)
        .Operation("Say", &Probe::Say, std::string("nothing"));
  }
};
FL_DEFINE_TYPE(Probe)

class ContentLoaderTest : public ContentTestDir {
 protected:
  void SetUp() override {
    ContentTestDir::SetUp();
    Write("materials.json", R"({"Red": {"color": "#FF0000"}})");
    Write("templates/crate.json", R"({"name": "Crate", "layer": 3,
      "components": [{"type": "Probe", "count": 1, "target": {"ref": "Lid"}}],
      "children": [{"name": "Lid", "components": [{"type": "Text", "text": "lid"}]}]})");
  }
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

TEST_F(ContentLoaderTest, AnArgumentWithADefaultMayBeLeftOut) {
  Write("scene.json", R"({"objects": [
    {"name": "Given", "components": [{"type": "Probe"}]},
    {"name": "Left", "components": [{"type": "Probe"}]},
    {"name": "Press", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": "/Given", "component": "Probe"}, "call": "Say", "args": [2, "hello"]},
      {"target": {"ref": "/Left", "component": "Probe"}, "call": "Say", "args": [5]}]}]}]})");
  ContentLoader loader(world, dir);
  loader.BuildScene("scene.json");
  EXPECT_TRUE(ui::Click("Press"));
  auto* given = world.Find("Given")->GetComponent<Probe>();
  auto* left = world.Find("Left")->GetComponent<Probe>();
  EXPECT_EQ(given->calls, 2);
  EXPECT_EQ(given->label, "hello");
  EXPECT_EQ(left->calls, 5);
  EXPECT_EQ(left->label, "nothing") << "the default";
}

TEST_F(ContentLoaderTest, ACopysCallsTakeItsOwnObjectsAsArguments) {
  Write("templates/panel.json", R"({"name": "Panel", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": "A", "component": "Probe"}, "call": "Aim", "args": [{"ref": "B"}]},
      {"target": {"ref": "B", "component": "Probe"}, "call": "Aim",
       "args": [{"asset": "templates/crate"}]}]}],
    "children": [{"name": "A", "components": [{"type": "Probe"}]},
                 {"name": "B", "components": [{"type": "Probe"}]}]})");
  ContentLoader loader(world, dir);
  GameObject& panel = loader.Asset("templates/panel");
  GameObject* crate = &loader.Asset("templates/crate");
  GameObject* copy = world.Instantiate(panel);
  GameObject* copyOfCopy = world.Instantiate(*copy);
  auto part = [](GameObject& root, const char* name) {
    return &root.transform().Find(name)->gameObject();
  };
  auto aimOf = [&](GameObject& root, const char* name) {
    return part(root, name)->GetComponent<Probe>()->aimedAt.get();
  };
  // The template last: copying must have left its own calls as they were.
  for (auto [root, what] : {std::pair{copy, "the copy"}, std::pair{copyOfCopy, "a copy of it"},
                            std::pair{&panel, "the template"}}) {
    InvokeAll(root->GetComponent<Button>()->onClick);
    EXPECT_EQ(aimOf(*root, "A"), part(*root, "B")) << what << ": an argument inside the copy";
    EXPECT_EQ(aimOf(*root, "B"), crate) << what << ": an argument outside the copy stays";
  }
}

TEST_F(ContentLoaderTest, LazyTemplatesAreBuiltWhenFirstReadOnceForAllCopies) {
  Write("templates/level.json", R"({"name": "Level", "children": [{"name": "Gate"}]})");
  Write("templates/broken.json",
        R"({"name": "Broken", "components": [{"type": "Probe", "speed": true}]})");
  Write("templates/later.json", R"({"name": "Later"})");
  Write("scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "levels": [
    {"asset": "templates/level"}, {"asset": "templates/broken"}, {"asset": "templates/later"}]}]}]})");
  auto templates = [this] {
    std::vector<std::string> names;
    for (GameObject* root : world.AssetRoots())
      names.push_back(root->name);
    return names;
  };
  auto loader = std::make_unique<ContentLoader>(world, dir);
  loader->BuildScene("scene.json");  // the broken template is not even read yet
  EXPECT_TRUE(templates().empty());
  GameObject* scene = world.Find("A");
  auto* probe = scene->GetComponent<Probe>();
  auto* copy = world.Instantiate(*scene)->GetComponent<Probe>();

  GameObject* level = probe->levels[0].get();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->isAsset());
  EXPECT_EQ(level->transform().GetChild(0)->gameObject().name, "Gate");
  EXPECT_EQ(probe->levels[0].get(), level);
  EXPECT_EQ(copy->levels[0].get(), level) << "a copy shares the one build";
  EXPECT_EQ(templates(), (std::vector<std::string>{"Level"}));

  // A bad template is the program's to report: the game only sees that there is none.
  EXPECT_EQ(probe->levels[1].get(), nullptr);
  try {
    loader->ThrowDeferredError();
    ADD_FAILURE() << "the error was lost";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "templates/broken.json");
    EXPECT_EQ(e.pointer(), "/components/0/speed");
  }
  EXPECT_NO_THROW(loader->ThrowDeferredError()) << "reported once";

  loader.reset();
  EXPECT_EQ(probe->levels[2].get(), nullptr) << "nothing is built once the loader is gone";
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
        BadContent{
            "missing template behind a lazy reference",
            R"({"objects": [{"components": [{"type": "Probe", "levels": [{"asset": "templates/none"}]}]}]})",
            "scene.json", "/objects/0/components/0/levels/0/asset", "a template file"},
        BadContent{
            "lazy reference to a scene object",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "levels": [{"ref": "/A"}]}]}]})",
            "scene.json", "/objects/0/components/0/levels/0", "{\"asset\": path}"},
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
                   "scene.json", "/objects/0/components/0/onClick/0/call", "an operation of Probe"},
        BadContent{"layer past 32 bits", R"({"objects": [{"layer": 4294967301}]})", "scene.json",
                   "/objects/0/layer", "a layer from 0 to 31"},
        BadContent{"layer override past 32 bits",
                   R"({"objects": [{"instance": "templates/crate", "layer": 4294967299}]})",
                   "scene.json", "/objects/0/layer", "a layer from 0 to 31"},
        BadContent{"int field past 32 bits",
                   R"({"objects": [{"components": [{"type": "Probe", "count": 4294967301}]}]})",
                   "scene.json", "/objects/0/components/0/count",
                   "an integer from -2147483648 to 2147483647"},
        BadContent{"int field below its range",
                   R"({"objects": [{"components": [{"type": "Probe", "count": -2147483649}]}]})",
                   "scene.json", "/objects/0/components/0/count", "an integer from -2147483648"},
        BadContent{"int field at the largest 64-bit number",
                   R"({"objects": [{"components": [{"type": "Probe",
                      "count": 18446744073709551615}]}]})",
                   "scene.json", "/objects/0/components/0/count", "to 2147483647"},
        BadContent{
            "element of a list of ints",
            R"({"objects": [{"components": [{"type": "Probe", "numbers": [1, 2147483648]}]}]})",
            "scene.json", "/objects/0/components/0/numbers/1", "to 2147483647"},
        BadContent{"enum past its type",
                   R"({"objects": [{"components": [{"type": "Probe", "mood": 257}]}]})",
                   "scene.json", "/objects/0/components/0/mood", "an integer from 0 to 255"},
        BadContent{"negative enum of an unsigned type",
                   R"({"objects": [{"components": [{"type": "Probe", "mood": -1}]}]})",
                   "scene.json", "/objects/0/components/0/mood", "an integer from 0 to 255"},
        BadContent{"operation argument past 32 bits",
                   R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [
                      {"target": {"ref": "/A", "component": "Probe"}, "call": "Hit",
                       "args": [4294967296]}]}]}]})",
                   "scene.json", "/objects/0/components/0/onClick/0/args/0",
                   "an integer from -2147483648 to 2147483647"},
        BadContent{"an argument without a default left out",
                   R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [
                      {"target": {"ref": "/A", "component": "Probe"}, "call": "Say"}]}]}]})",
                   "scene.json", "/objects/0/components/0/onClick/0/args",
                   "1 to 2 argument(s) for Say"},
        BadContent{"more arguments than the operation takes",
                   R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [
                      {"target": {"ref": "/A", "component": "Probe"}, "call": "Say",
                       "args": [1, "a", "b"]}]}]}]})",
                   "scene.json", "/objects/0/components/0/onClick/0/args",
                   "1 to 2 argument(s) for Say"},
        BadContent{"number past the range of a float",
                   R"({"objects": [{"components": [{"type": "Probe", "speed": -1e39}]}]})",
                   "scene.json", "/objects/0/components/0/speed", "a number from"}),
    frostline::testing::ByWhat());

// Lists of references and of bound calls in a template, replaced by an instance's override. The
// template's own elements must not be written anywhere once the override has replaced the list.
struct ListOverride {
  const char* what;
  const char* scene;
  const char* items;  // names of Rack's items, in order
  const char* aims;   // "AB": child A's Probe was aimed at B by Rack's onHit
};

class OverriddenLists : public ContentLoaderTest,
                        public ::testing::WithParamInterface<ListOverride> {
 protected:
  void SetUp() override {
    ContentLoaderTest::SetUp();
    const std::string children = R"("children": [
      {"name": "A", "components": [{"type": "Probe"}]}, {"name": "B", "components": [{"type": "Probe"}]},
      {"name": "C", "components": [{"type": "Probe"}]}, {"name": "D", "components": [{"type": "Probe"}]},
      {"name": "E", "components": [{"type": "Probe"}]}]})";
    Write("templates/rack1.json", R"({"name": "Rack", "components": [{"type": "Probe",
      "items": [{"ref": "A"}],
      "onHit": [{"target": {"ref": "A", "component": "Probe"}, "call": "Aim", "args": [{"ref": "B"}]}]}],
      )" + children);
    Write("templates/rack5.json", R"({"name": "Rack", "components": [{"type": "Probe",
      "items": [{"ref": "A"}, {"ref": "B"}, {"ref": "C"}, {"ref": "D"}, {"ref": "E"}],
      "onHit": [)" + Aims("", "AE BD CC DB EA") +
                                      "]}], " + children);
    // A template that is an instance itself, overriding with references relative to itself.
    Write("templates/shelf.json", R"({"instance": "templates/rack1", "components": {"Probe": {
      "items": [{"ref": "B"}, {"ref": "C"}], "onHit": [)" +
                                      Aims("", "BC CD") + "]}}}");
  }
  // Calls of Aim on the Probe of each pair's first child, aimed at the second.
  static std::string Aims(const std::string& prefix, const std::string& pairs) {
    std::string out;
    for (size_t i = 0; i + 1 < pairs.size(); i += 3)
      out += std::string(out.empty() ? "" : ", ") + R"({"target": {"ref": ")" + prefix + pairs[i] +
             R"(", "component": "Probe"}, "call": "Aim", "args": [{"ref": ")" + prefix +
             pairs[i + 1] + R"("}]})";
    return out;
  }
};

TEST_P(OverriddenLists, ResolveIntoTheListsThatStand) {
  const ListOverride c = GetParam();
  std::string scene = c.scene;
  for (size_t at; (at = scene.find("$AIMS(")) != std::string::npos;) {
    const size_t end = scene.find(')', at);
    scene.replace(at, end + 1 - at, Aims("Rack/", scene.substr(at + 6, end - at - 6)));
  }
  Write("scene.json", scene);
  ContentLoader loader(world, dir);
  loader.BuildScene("scene.json");
  GameObject* rack = world.Find("Rack");
  ASSERT_NE(rack, nullptr) << c.what;
  auto* probe = rack->GetComponent<Probe>();
  std::string items;
  for (const Ref<GameObject>& r : probe->items)
    items += r ? r->name : "?";
  EXPECT_EQ(items, c.items) << c.what;
  InvokeAll(probe->onHit);
  std::string aims;
  for (const char* name : {"A", "B", "C", "D", "E"}) {
    auto* child = rack->transform().Find(name)->gameObject().GetComponent<Probe>();
    if (child->aimedAt) aims += std::string(aims.empty() ? "" : " ") + name + child->aimedAt->name;
  }
  EXPECT_EQ(aims, c.aims) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverriddenLists,
    ::testing::Values(ListOverride{"one element overridden by five", R"({"objects": [
          {"instance": "templates/rack1", "components": {"Probe": {
            "items": [{"ref": "Rack/E"}, {"ref": "Rack/D"}, {"ref": "/Rack/C"}, {"ref": "Rack/B"},
                      {"ref": "Rack/A"}],
            "onHit": [$AIMS(AB BC CD DE EA)]}}}]})",
                                   "EDCBA", "AB BC CD DE EA"},
                      ListOverride{"five overridden by one", R"({"objects": [
          {"instance": "templates/rack5", "components": {"Probe": {
            "items": [{"ref": "Rack/C"}], "onHit": [$AIMS(CD)]}}}]})",
                                   "C", "CD"},
                      ListOverride{"five overridden by none", R"({"objects": [
          {"instance": "templates/rack5", "components": {"Probe": {"items": [], "onHit": []}}}]})",
                                   "", ""},
                      ListOverride{"five kept", R"({"objects": [{"instance": "templates/rack5"}]})",
                                   "ABCDE", "AE BD CC DB EA"},
                      ListOverride{"an instance's own override kept", R"({"objects": [
          {"instance": "templates/shelf", "name": "Rack"}]})",
                                   "BC", "BC CD"},
                      ListOverride{"override of an override", R"({"objects": [
          {"instance": "templates/shelf", "name": "Rack", "components": {"Probe": {
            "items": [{"ref": "Rack/A"}, {"ref": "Rack/B"}, {"ref": "Rack/C"}, {"ref": "Rack/D"},
                      {"ref": "Rack/E"}],
            "onHit": [$AIMS(AC BD CE DA EB)]}}}]})",
                                   "ABCDE", "AC BD CE DA EB"}),
    frostline::testing::ByWhat());

TEST_F(ContentLoaderTest, ErrorsInsideATemplateNameTheTemplate) {
  Write("templates/broken.json",
        R"({"name": "Broken", "components": [{"type": "Probe", "speed": true}]})");
  ContentError e = BuildExpectingError(R"({"objects": [{"instance": "templates/broken"}]})");
  EXPECT_EQ(e.file(), "templates/broken.json");
  EXPECT_EQ(e.pointer(), "/components/0/speed");
}

TEST_F(ContentLoaderTest, ABadMaterialFailsEveryLookupNotOnlyTheFirst) {
  // "Blue" builds before the bad "Green": a half-filled table would hand it out on a second try.
  Write("materials.json", R"({"Blue": {"color": "#0000FF"}, "Green": {"color": 7}})");
  ContentLoader loader(world, dir);
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      loader.MaterialNamed("Blue");
      ADD_FAILURE() << "attempt " << attempt << " found a material in a broken table";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "materials.json") << "attempt " << attempt;
      EXPECT_EQ(e.pointer(), "/Green/color") << "attempt " << attempt;
    }
  }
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
