// The world calls a phase's handler only on behaviours whose type has one, in creation order,
// and keeps that straight while behaviours and objects come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace fltest {

// Every kind notes its handlers, by tag, in one journal.
struct Journal {
  static inline std::vector<std::string> lines;
};

class Quiet : public fl::Behaviour {
  FL_TYPE(Quiet, fl::Behaviour)
 public:
  void Start() override { Journal::lines.push_back("quiet:Start"); }
};

class Updater : public fl::Behaviour {
  FL_TYPE(Updater, fl::Behaviour)
 public:
  std::string tag;
  void Update() override { Journal::lines.push_back(tag + ":Update"); }
};

class LateUpdater : public fl::Behaviour {
  FL_TYPE(LateUpdater, fl::Behaviour)
 public:
  std::string tag;
  void LateUpdate() override { Journal::lines.push_back(tag + ":LateUpdate"); }
};

class BothUpdater : public fl::Behaviour {
  FL_TYPE(BothUpdater, fl::Behaviour)
 public:
  std::string tag;
  void Update() override { Journal::lines.push_back(tag + ":Update"); }
  void LateUpdate() override { Journal::lines.push_back(tag + ":LateUpdate"); }
};

// Has its base's Update without declaring one.
class DerivedUpdater : public Updater {
  FL_TYPE(DerivedUpdater, Updater)
};

// Declares its Update where the engine cannot name it.
class HiddenUpdater : public fl::Behaviour {
  FL_TYPE(HiddenUpdater, fl::Behaviour)
 public:
  std::string tag;

 private:
  void Update() override { Journal::lines.push_back(tag + ":Update"); }
};

FL_DEFINE_TYPE(Quiet)
FL_DEFINE_TYPE(Updater)
FL_DEFINE_TYPE(LateUpdater)
FL_DEFINE_TYPE(BothUpdater)
FL_DEFINE_TYPE(DerivedUpdater)
FL_DEFINE_TYPE(HiddenUpdater)

}  // namespace fltest

using namespace fl;
using namespace fltest;

namespace {

TEST(FrameHandlersTest, TypesKnowWhichPerFrameHandlersTheyHave) {
  const struct {
    const TypeInfo& type;
    uint8_t handlers;
  } cases[] = {
      {Behaviour::StaticType(), 0},
      {Quiet::StaticType(), 0},
      {Updater::StaticType(), Behaviour::kUpdate},
      {LateUpdater::StaticType(), Behaviour::kLateUpdate},
      {BothUpdater::StaticType(), Behaviour::kUpdate | Behaviour::kLateUpdate},
      {DerivedUpdater::StaticType(), Behaviour::kUpdate},
      {HiddenUpdater::StaticType(), Behaviour::kUpdate},
      {Transform::StaticType(), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.type.frameHandlers, c.handlers) << c.type.name;
}

class FrameDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal::lines.clear(); }

  template <class T>
  T* Add(const std::string& tag) {
    T* b = world.CreateObject(tag)->AddComponent<T>();
    b->tag = tag;
    return b;
  }
  // One frame's journal.
  std::vector<std::string> Frame() {
    Journal::lines.clear();
    world.Step();
    return Journal::lines;
  }

  World world;
};

TEST_F(FrameDispatchTest, EachPhaseCallsItsOwnInCreationOrderAsTheyComeAndGo) {
  Add<LateUpdater>("l1");
  Add<Updater>("u1");
  world.CreateObject("quiet")->AddComponent<Quiet>();
  BothUpdater* b1 = Add<BothUpdater>("b1");
  Updater* u2 = Add<Updater>("u2");
  Add<HiddenUpdater>("h1");
  EXPECT_EQ(Frame(), (std::vector<std::string>{"quiet:Start", "u1:Update", "b1:Update", "u2:Update",
                                               "h1:Update", "l1:LateUpdate", "b1:LateUpdate"}));
  // b1 sits at a different place in each list: taking it out must take out b1 alone.
  world.Destroy(&b1->gameObject());
  EXPECT_EQ(Frame(), (std::vector<std::string>{"u1:Update", "b1:Update", "u2:Update", "h1:Update",
                                               "l1:LateUpdate", "b1:LateUpdate"}))
      << "removed at the end of the frame";
  EXPECT_EQ(Frame(),
            (std::vector<std::string>{"u1:Update", "u2:Update", "h1:Update", "l1:LateUpdate"}));
  // Newcomers join at the end of each list, and the lists stay right after another removal.
  Add<BothUpdater>("b2");
  world.Destroy(u2);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"u1:Update", "u2:Update", "h1:Update", "b2:Update",
                                               "l1:LateUpdate", "b2:LateUpdate"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"u1:Update", "h1:Update", "b2:Update",
                                               "l1:LateUpdate", "b2:LateUpdate"}));
}

TEST_F(FrameDispatchTest, DisabledAndInactiveOnesAreSkippedUntilBack) {
  Updater* u = Add<Updater>("u");
  LateUpdater* l = Add<LateUpdater>("l");
  u->SetEnabled(false);
  l->gameObject().SetActive(false);
  EXPECT_EQ(Frame(), std::vector<std::string>{});
  u->SetEnabled(true);
  l->gameObject().SetActive(true);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"u:Update", "l:LateUpdate"}));
}

TEST_F(FrameDispatchTest, RemovalsKeepTheObjectListInOrderFrameAfterFrame) {
  // Each frame takes some objects out; the ones left keep their order and are the ones a
  // later removal finds in their places.
  std::vector<Ref<GameObject>> objects;
  for (int i = 0; i < 8; ++i)
    objects.push_back(world.CreateObject("o" + std::to_string(i)));
  GameObject* asset = world.CreateAsset("template");
  const std::vector<std::vector<int>> removals = {{1, 3}, {2, 7}, {0, 6}, {4}};
  std::vector<int> left = {0, 1, 2, 3, 4, 5, 6, 7};
  for (const auto& frame : removals) {
    for (int i : frame)
      world.Destroy(objects[size_t(i)].get());
    world.Step();
    std::erase_if(left,
                  [&](int i) { return std::find(frame.begin(), frame.end(), i) != frame.end(); });
    std::vector<std::string> names;
    for (const auto& o : world.objects())
      names.push_back(o->name);
    std::vector<std::string> expected;
    for (int i : left)
      expected.push_back("o" + std::to_string(i));
    EXPECT_EQ(names, expected);
  }
  EXPECT_EQ(world.AssetRoots(), std::vector<GameObject*>{asset});
  world.Destroy(asset);
  world.Step();
  EXPECT_TRUE(world.AssetRoots().empty());
  EXPECT_EQ(world.objects().size(), 1u);
}

}  // namespace
