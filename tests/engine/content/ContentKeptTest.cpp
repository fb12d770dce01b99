// What the loader keeps between builds: no parse once its build is over but a template's not yet
// placed (the prototypes carry their own copies of what their notes load), and of the templates
// read through a LazyRef only the one read last, across scene loads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/LazyRef.h"
#include "tests/engine/content/ContentTestDir.h"

using namespace fl;

namespace {

class Shelf : public Behaviour {
  FL_TYPE(Shelf, Behaviour)
 public:
  Ref<GameObject> target;
  Ref<GameObject> prefab;
  std::vector<LazyRef<GameObject>> levels;
  static void Reflect(TypeBuilder<Shelf>& t) {
    t.Field("target", &Shelf::target)
        .Field("prefab", &Shelf::prefab)
        .Field("levels", &Shelf::levels);
  }
};
FL_DEFINE_TYPE(Shelf)

class ContentKept : public ContentTestDir {
 protected:
  void SetUp() override {
    ContentTestDir::SetUp();
    Write("templates/rack.json", R"({"name": "Rack", "components": [{"type": "Shelf",
      "target": {"ref": "A"}}], "children": [{"name": "A"}]})");
    Write("templates/one.json", R"({"name": "One", "children": [{"instance": "templates/rack"}]})");
    Write("templates/two.json", R"({"name": "Two", "children": [{"instance": "templates/rack"}]})");
    Write("scene.json", R"({"objects": [
      {"instance": "templates/rack", "name": "Placed"},
      {"name": "Game", "components": [{"type": "Shelf", "prefab": {"asset": "templates/two"},
        "levels": [{"asset": "templates/one"}, {"asset": "templates/two"}, {"asset": "templates/rack"}]}]}]})");
    loader = std::make_unique<ContentLoader>(world, dir);
    loader->InstallSceneBuilder("scene.json");
  }
  // A scene load as the game makes it, and the frame after it, whose end removes what it let go.
  void Reload() {
    world.LoadSceneNow(0);
    world.Step();
  }
  Shelf& Game() { return *world.Find("Game")->GetComponent<Shelf>(); }
  LazyRef<GameObject>& Level(size_t i) { return Game().levels[i]; }
  // The shelf at the root of `placed` points at its own child A.
  static bool PointsInside(const GameObject& placed) {
    const auto* shelf = placed.GetComponent<Shelf>();
    return shelf && shelf->target && shelf->target->name == "A" &&
           shelf->target->transform().parent() == &placed.transform();
  }

  std::unique_ptr<ContentLoader> loader;
};

TEST_F(ContentKept, NoParseOutlivesItsBuildAndCopiesStillResolveTheirReferences) {
  Reload();
  // The scene named templates/two as an asset: its parse waits for a placement.
  EXPECT_EQ(loader->parsesHeld(), 1u) << "after a scene";
  GameObject& one = loader->Asset("templates/one");
  EXPECT_EQ(loader->parsesHeld(), 2u) << "after a template built as an asset";
  Write("templates/three.json", R"({"name": "Three", "children": [
    {"instance": "templates/one"}, {"instance": "templates/two"}]})");
  loader->Asset("templates/three");
  EXPECT_EQ(loader->parsesHeld(), 1u) << "placed at last: their prototypes hold what they need";
  // Both copies of the rack come from its prototype, built in the first scene load, after the
  // parse of its file has gone.
  Reload();
  EXPECT_TRUE(PointsInside(*world.Find("Placed")));
  EXPECT_TRUE(PointsInside(one.transform().GetChild(0)->gameObject()));
}

TEST_F(ContentKept, OnlyTheTemplateReadLastThroughALazyRefOutlivesASceneLoad) {
  Reload();
  const Ref<GameObject> one = Level(0).get();
  ASSERT_NE(one, nullptr);
  Reload();
  EXPECT_EQ(Level(0).get(), one.get()) << "the one read last is kept for a replay";

  const Ref<GameObject> two = Level(1).get();
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two.get(), Game().prefab.get()) << "the content's own reference shares the build";
  Reload();
  EXPECT_EQ(one, nullptr) << "read before the last: gone with the scene load";
  EXPECT_EQ(Level(1).get(), two.get()) << "the content names it too: kept for good";

  // Read again, it is built again, just as it was; and goes again once another is read last.
  const Ref<GameObject> again = Level(0).get();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->isAsset());
  EXPECT_TRUE(PointsInside(again->transform().GetChild(0)->gameObject()));
  ASSERT_NE(Level(2).get(), nullptr);
  Reload();
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(Level(1).get(), two.get()) << "a kept template is never let go";
}

}  // namespace
