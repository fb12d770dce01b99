// A template placed again, and a scene built again, is copied from its first build: each copy
// must be what its own JSON would have built, with references resolved inside that copy after
// its overrides, and every error the JSON would raise raised just the same.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/Reflect.h"
#include "tests/CaseName.h"
#include "tests/engine/content/ContentTestDir.h"

using namespace fl;

namespace {

class Latch : public Behaviour {
  FL_TYPE(Latch, Behaviour)
 public:
  int count = 0;
  Ref<GameObject> target;
  std::vector<PersistentCall> onHit;
  Ref<GameObject> aimedAt;
  void Aim(Ref<GameObject> at) { aimedAt = at; }
  static void Reflect(TypeBuilder<Latch>& t) {
    t.Field("count", &Latch::count)
        .Field("target", &Latch::target)
        .Field("onHit", &Latch::onHit)
        .Operation("Aim", &Latch::Aim);
  }
};
FL_DEFINE_TYPE(Latch)

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i)
    out += s;
  return out;
}

class TemplateCopy : public ContentTestDir {
 protected:
  void SetUp() override {
    ContentTestDir::SetUp();
    // A reference in a field and one in a bound call's argument, both to the template's own.
    Write("templates/rack.json", R"({"name": "Rack", "components": [{"type": "Latch",
      "count": 1, "target": {"ref": "A"},
      "onHit": [{"target": {"ref": "A", "component": "Latch"}, "call": "Aim", "args": [{"ref": "B"}]}]}],
      "children": [{"name": "A", "components": [{"type": "Latch"}]}, {"name": "B"}]})");
  }
};

TEST_F(TemplateCopy, EveryPlacementRefersToItsOwnObjectsAfterItsOverrides) {
  Write("scene.json", R"({"objects": [
    {"instance": "templates/rack", "name": "R1"},
    {"instance": "templates/rack", "name": "R2", "components": {"Latch": {"count": 2}}},
    {"instance": "templates/rack", "name": "R3", "children": {"B": {"name": "Old"}},
     "add": [{"name": "B"}]}]})");
  ContentLoader loader(world, dir);
  loader.BuildScene("scene.json");

  const std::vector<std::pair<const char*, int>> placements = {{"R1", 1}, {"R2", 2}, {"R3", 1}};
  for (const auto& [name, count] : placements) {
    GameObject* rack = world.Find(name);
    ASSERT_NE(rack, nullptr) << name;
    auto* latch = rack->GetComponent<Latch>();
    EXPECT_EQ(latch->count, count) << name << ": its override and no other";
    GameObject* a = &rack->transform().Find("A")->gameObject();
    EXPECT_EQ(latch->target.get(), a) << name;
    InvokeAll(latch->onHit);
    // R3 renamed the template's B and added one: "B" means the added one, as in its JSON.
    EXPECT_EQ(a->GetComponent<Latch>()->aimedAt.get(), &rack->transform().Find("B")->gameObject())
        << name << ": a call's argument resolves inside its own placement";
  }
  EXPECT_EQ(world.Find("R3")->transform().Find("B")->GetSiblingIndex(), 2);
  EXPECT_TRUE(world.AssetRoots().empty()) << "what the loader keeps to copy is no asset";
}

TEST_F(TemplateCopy, ASceneBuiltAgainResolvesItsPathsInTheWorldAsItIsThen) {
  Write("scene.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Latch", "target": {"ref": "/B"},
      "onHit": [{"target": {"ref": "/A", "component": "Latch"}, "call": "Aim", "args": [{"ref": "/B"}]}]}]},
    {"name": "B"}, {"name": "Keep"}]})");
  ContentLoader loader(world, dir);
  loader.InstallSceneBuilder("scene.json");
  auto latchOfA = [this] { return world.Find("A")->GetComponent<Latch>(); };
  world.LoadSceneNow(0);
  world.DontDestroyOnLoad(*world.Find("Keep"));
  for (int load = 1; load <= 2; ++load) {
    GameObject* before = world.Find("A");
    world.LoadSceneNow(0);
    ASSERT_NE(world.Find("A"), nullptr);
    EXPECT_NE(world.Find("A"), before) << "load " << load;
    std::vector<GameObject*> b;
    for (GameObject* root : world.Roots())
      if (root->name == "B") b.push_back(root);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(latchOfA()->target.get(), b[0]) << "load " << load;
    InvokeAll(latchOfA()->onHit);
    EXPECT_EQ(latchOfA()->aimedAt.get(), b[0]) << "load " << load;
  }
  // A root that outlives the loads comes first among the roots: "/Keep" meant it before the
  // scene's own "Keep", so it still does.
  Write("scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Latch",
    "target": {"ref": "/Keep"}}]}, {"name": "Keep"}]})");
  ContentLoader fresh(world, dir);
  fresh.InstallSceneBuilder("scene.json");
  GameObject* kept = world.Roots().front();
  ASSERT_EQ(kept->name, "Keep");
  for (int load = 1; load <= 2; ++load) {
    world.LoadSceneNow(0);
    EXPECT_EQ(latchOfA()->target.get(), kept) << "load " << load;
  }
}

struct Placement {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // written before the scene
  std::string first;      // the template placed before, in the other scene
  std::string placement;  // the object that raises the error
  const char* file;
  const char* pointer;
  const char* expected;  // a piece of the "expected" text
};

class PlacedAgain : public TemplateCopy, public ::testing::WithParamInterface<Placement> {};

TEST_P(PlacedAgain, RaisesTheErrorItsJsonRaises) {
  const Placement c = GetParam();
  for (const auto& [file, text] : c.files)
    Write(file, text);
  const ContentError fresh =
      BuildExpectingError(R"({"objects": [{"name": "Before"}, )" + c.placement + "]}");
  const ContentError again = BuildExpectingError(R"({"objects": [{"instance": ")" + c.first +
                                                 R"("}, )" + c.placement + "]}");
  EXPECT_EQ(fresh.file(), c.file) << c.what;
  EXPECT_EQ(fresh.pointer(), c.pointer) << c.what;
  EXPECT_NE(fresh.expected().find(c.expected), std::string::npos) << c.what << ": " << fresh.what();
  EXPECT_EQ(again.file(), fresh.file()) << c.what;
  EXPECT_EQ(again.pointer(), fresh.pointer()) << c.what;
  EXPECT_EQ(again.expected(), fresh.expected()) << c.what;
}

// Templates n1 -> n2 -> ... -> n31, each placing the next; w2 -> w1 -> n1 makes the chain one
// longer than allowed.
std::vector<std::pair<std::string, std::string>> TemplateChain() {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 1; i <= 31; ++i)
    files.push_back({"templates/n" + std::to_string(i) + ".json",
                     i < 31 ? R"({"name": "N", "children": [{"instance": "templates/n)" +
                                  std::to_string(i + 1) + R"("}]})"
                            : R"({"name": "Last"})"});
  files.push_back({"templates/w1.json", R"({"instance": "templates/n1"})"});
  files.push_back({"templates/w2.json", R"({"instance": "templates/w1"})"});
  return files;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacedAgain,
    ::testing::Values(
        Placement{
            "placed deeper than the first time",
            {{"templates/tall.json",
              R"({"name": "Tall", "children": [{"name": "Mid", "children": [{"name": "Low"}]}]})"}},
            "templates/tall",
            // The instance is object 63 of its chain: its lowest child would be object 65.
            Repeat(R"({"name": "N", "children": [)", 62) + R"({"instance": "templates/tall"})" +
                Repeat("]}", 62),
            "templates/tall.json",
            "/children/0/children/0",
            "objects nested at most 64 levels deep"},
        Placement{"at the end of a longer chain of templates", TemplateChain(), "templates/n2",
                  R"({"instance": "templates/w2"})", "templates/n30.json", "/children/0/instance",
                  "templates nested at most 32 deep (templates/w2 -> templates/w1 -> "},
        Placement{"with the child its reference names renamed",
                  {},
                  "templates/rack",
                  R"({"instance": "templates/rack", "children": {"A": {"name": "Z"}}})",
                  "templates/rack.json",
                  "/components/0/onHit/0/target/ref",
                  "the path of an object inside the template"},
        // The scene's own reference resolves first; the error is still the template's.
        Placement{"after a reference of the scene's own",
                  {},
                  "templates/rack",
                  R"({"name": "S", "components": [{"type": "Latch", "target": {"ref": "/S"}}],
                     "children": [{"instance": "templates/rack", "children": {"A": {"name": "Z"}}}]})",
                  "templates/rack.json",
                  "/components/0/onHit/0/target/ref",
                  "the path of an object inside the template"}),
    frostline::testing::ByWhat());

}  // namespace
