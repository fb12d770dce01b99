/*
 * Steps a World by hand and checks object lifetime, handler order, copying and scene loads, mostly
 * by reading the journal that recorders share. Destroy and LoadScene leave their work to the end
 * of a Step, while SetActive, Instantiate and LoadSceneNow have done theirs when they return. Ref
 * variables show removal, since they compare equal to null once their object is gone, where a raw
 * pointer would dangle.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/TestTypes.h"

namespace fltest {
// Several test files include the header that declares these types, so their definitions are placed
// in this one source file.
FL_DEFINE_TYPE(Recorder)
FL_DEFINE_TYPE(Linker)
FL_DEFINE_TYPE(CreationProbe)
}  // namespace fltest

using namespace fl;
using fltest::CreationProbe;
using fltest::Linker;
using fltest::Recorder;

namespace {

class WorldTest : public ::testing::Test {
 protected:
  // The journal is static and outlives each fixture, so entries of an earlier test would otherwise
  // show up in the next.
  void SetUp() override { Recorder::journal.clear(); }
  World world;
};

// The tag has to be set before AddComponent, because the new recorder copies it while being
// constructed and may run Awake before the call returns.
Recorder* AddRecorder(GameObject& o, std::string tag) {
  Recorder::nextTag = std::move(tag);
  return o.AddComponent<Recorder>();
}

TEST_F(WorldTest, DestroyedObjectStaysUntilEndOfFrameThenRefIsNull) {
  GameObject* o = world.CreateObject("Doomed");
  Ref<GameObject> ref = o;
  // Held as a Ref to the child's transform, so the test sees that components go along with the
  // objects below a destroyed parent.
  Ref<Transform> child = &world.CreateObject("Child", &o->transform())->transform();
  world.Destroy(o);
  EXPECT_NE(ref, nullptr) << "removal waits for the end of the frame";
  EXPECT_TRUE(o->destroyPending());
  world.Step();
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(child, nullptr) << "children go with their parent";
  EXPECT_EQ(world.Find("Doomed"), nullptr);
}

TEST_F(WorldTest, DelayedDestroyWaitsScaledSeconds) {
  Ref<GameObject> ref = world.CreateObject("Later");
  Time::targetFrameRate = 10;
  world.Destroy(ref.get(), 0.5f);
  // Four steps of 0.1 s make 0.4 s, still short of the delay.
  for (int i = 0; i < 4; ++i)
    world.Step();
  EXPECT_NE(ref, nullptr);
  world.Step();  // 0.5 s have passed
  EXPECT_EQ(ref, nullptr);
}

TEST_F(WorldTest, HandlerOrderAcrossFrames) {
  GameObject* o = world.CreateObject("A");
  AddRecorder(*o, "a");
  // Both handlers have run inside AddComponent, before any step; Start waits for the first frame
  // and comes ahead of the first Update.
  EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  world.Step();
  world.Step();
  EXPECT_EQ(Recorder::journal,
            (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update",
                                      "a:LateUpdate", "a:Update", "a:LateUpdate"}));
  Recorder::journal.clear();
  // OnDisable is logged here. The step that follows adds nothing because the object is inactive,
  // and destroying it later gives OnDestroy without a second OnDisable.
  o->SetActive(false);
  world.Step();
  world.Destroy(o);
  world.Step();
  EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(WorldTest, BuildWakesInCreationOrderParentsFirst) {
  world.Build([&] {
    GameObject* parent = world.CreateObject("P");
    AddRecorder(*parent, "p1");
    GameObject* child = world.CreateObject("C", &parent->transform());
    AddRecorder(*child, "c");
    // Added last, yet it wakes before the child's recorder: waking goes object by object in
    // creation order, and through an object's components in turn.
    AddRecorder(*parent, "p2");
    EXPECT_TRUE(Recorder::journal.empty()) << "handlers wait for the build to finish";
  });
  EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"p1:Awake", "p1:OnEnable", "p2:Awake",
                                                         "p2:OnEnable", "c:Awake", "c:OnEnable"}));
}

CreationProbe* AddProbe(GameObject& o, std::string tag) {
  Recorder::nextTag = std::move(tag);
  return o.AddComponent<CreationProbe>();
}

TEST_F(WorldTest, EverythingBuiltHearsOfItsCreationBeforeAnythingBuiltWakes) {
  world.Build([&] {
    GameObject* parent = world.CreateObject("P");
    AddRecorder(*parent, "p");
    AddProbe(*parent, "probe");
    GameObject* child = world.CreateObject("C", &parent->transform());
    AddProbe(*child, "child");
    GameObject* asleep = world.CreateObject("S", &parent->transform());
    // Switched off before the probe is added, so this probe gets OnCreated with the others but no
    // Awake.
    asleep->SetActive(false);
    AddProbe(*asleep, "asleep");
    EXPECT_TRUE(Recorder::journal.empty());
  });
  // Two passes over everything built: first OnCreated for all objects, then the wake-up for the
  // active ones. A handler that wakes can therefore rely on OnCreated having run throughout the
  // build.
  EXPECT_EQ(Recorder::journal,
            (std::vector<std::string>{"probe:OnCreated", "child:OnCreated", "asleep:OnCreated",
                                      "p:Awake", "p:OnEnable", "probe:Awake", "child:Awake"}))
      << "inactive objects are created too; they wake when activated";

  // A copy, and a behaviour added by code to a finished object, likewise.
  GameObject* tmpl = world.CreateAsset("Template");
  AddProbe(*tmpl, "copy");
  // Leaves just what Instantiate causes in the journal.
  Recorder::journal.clear();
  world.Instantiate(*tmpl);
  EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"copy:OnCreated", "copy:Awake"}));
  Recorder::journal.clear();
  // Outside Build there is nothing to wait for, so both handlers run within AddComponent, in the
  // same order.
  AddProbe(*world.CreateObject("Later"), "later");
  EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"later:OnCreated", "later:Awake"}));
}

TEST_F(WorldTest, InactiveObjectAwakesWhenFirstActivated) {
  GameObject* o = world.CreateObject("Sleeper");
  o->SetActive(false);
  // Adding to an inactive object logs nothing; Awake is put off until the activation, where it
  // still comes before OnEnable.
  AddRecorder(*o, "s");
  EXPECT_TRUE(Recorder::journal.empty());
  o->SetActive(true);
  EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"s:Awake", "s:OnEnable"}));
}

// A copy walks every field of every component it copies; the remap walk only needs those that can
// hold references, and the others have nothing to call.
TEST_F(WorldTest, OnlyFieldsThatCanHoldReferencesAreRemapped) {
  // The entry "enabled" is not among the fields Linker registers, so FindField has to look through
  // the base type as well.
  const std::pair<const char*, bool> fields[] = {{"number", false},
                                                 {"object", true},
                                                 {"recorder", true},
                                                 {"transforms", true},
                                                 {"enabled", false}};
  for (const auto& [name, remapped] : fields) {
    const FieldInfo* f = Linker::StaticType().FindField(name);
    ASSERT_NE(f, nullptr) << name;
    // An empty remap marks a field the remap walk can pass over, while copy must be set for all
    // five.
    EXPECT_EQ(bool(f->remap), remapped) << name;
    EXPECT_TRUE(f->copy) << name;
  }
}

// An inactive object of a template stays inactive in the copy, with everything under it asleep
// until it is activated, while its siblings wake at once.
TEST_F(WorldTest, ACopiedInactiveObjectKeepsItsHierarchyAsleepUntilActivated) {
  GameObject* tmpl = world.CreateAsset("Template");
  GameObject* lid = world.CreateAsset("Lid", &tmpl->transform());
  lid->SetActive(false);
  // Template assets run no handlers, so the journal is still empty when the copy is made.
  AddRecorder(*world.CreateAsset("Inner", &lid->transform()), "inner");
  AddRecorder(*world.CreateAsset("Side", &tmpl->transform()), "side");
  GameObject* copy = world.Instantiate(*tmpl);
  EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"side:Awake", "side:OnEnable"}));
  GameObject& copiedLid = copy->transform().Find("Lid")->gameObject();
  // Find takes a path with slashes, one name for each level below the transform it is called on.
  GameObject& inner = copy->transform().Find("Lid/Inner")->gameObject();
  EXPECT_FALSE(copiedLid.activeSelf());
  EXPECT_FALSE(copiedLid.activeInHierarchy());
  // Inner's own flag is on; it sleeps because Lid above it is off. Switching Lid on is therefore
  // enough to wake it.
  EXPECT_TRUE(inner.activeSelf());
  EXPECT_FALSE(inner.activeInHierarchy());
  EXPECT_TRUE(copy->transform().Find("Side")->gameObject().activeInHierarchy());
  Recorder::journal.clear();
  copiedLid.SetActive(true);
  EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"inner:Awake", "inner:OnEnable"}));
  EXPECT_TRUE(inner.activeInHierarchy());
}

TEST_F(WorldTest, InstantiateRemapsReferencesInsideTheCopy) {
  GameObject* outside = world.CreateObject("Outside");
  GameObject* tmpl = world.CreateAsset("Template");
  GameObject* part = world.CreateAsset("Part", &tmpl->transform());
  auto* linker = tmpl->AddComponent<Linker>();
  auto* rec = AddRecorder(*part, "copy");
  linker->number = 7;
  linker->object = part;
  linker->recorder = rec;
  // One reference points into the template and one outside it, so a single list shows both
  // outcomes of the remap.
  linker->transforms = {&part->transform(), &outside->transform()};
  EXPECT_TRUE(Recorder::journal.empty()) << "template assets never run handlers";

  GameObject* copy = world.Instantiate(*tmpl, Vector3(1, 2, 3), Quaternion(1, 0, 0, 0));
  ASSERT_NE(copy, tmpl);
  EXPECT_EQ(Recorder::journal, (std::vector<std::string>{"copy:Awake", "copy:OnEnable"}))
      << "Awake and OnEnable of the copy run before Instantiate returns";
  auto* copied = copy->GetComponent<Linker>();
  GameObject& newPart = copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copied->number, 7);
  // The copied reference names the new part, not the template's; without the remap the copy would
  // go on using the template's objects.
  EXPECT_EQ(copied->object.get(), &newPart);
  EXPECT_EQ(copied->recorder.get(), newPart.GetComponent<Recorder>());
  ASSERT_EQ(copied->transforms.size(), 2u);
  EXPECT_EQ(copied->transforms[0].get(), &newPart.transform());
  EXPECT_EQ(copied->transforms[1].get(), &outside->transform()) << "outside refs stay";
  EXPECT_EQ(linker->object.get(), part) << "the template is untouched";
  // The copy has no parent, so the position passed in is its world position unchanged.
  EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
  EXPECT_FALSE(copy->isAsset());
  // The copy keeps the template's name, and Find passes over assets, so the name leads to the
  // copy.
  EXPECT_EQ(world.Find("Template"), copy);
}

TEST_F(WorldTest, RemovingAnAssetLeavesTheSceneBehavioursRunning) {
  // Asset behaviours are in no list of the world's; taking one away must not touch the list.
  for (const bool wholeObject : {true, false}) {
    // A separate world for each round, so the second starts without objects left from the first.
    World fresh;
    Recorder::journal.clear();
    AddRecorder(*fresh.CreateObject("Runner"), "scene");
    GameObject* asset = fresh.CreateAsset("Template");
    Ref<Recorder> assetRecorder = AddRecorder(*asset, "asset");
    // The cast gives both branches the common type Object*, so one call covers removing the whole
    // asset and removing its behaviour alone.
    fresh.Destroy(wholeObject ? static_cast<Object*>(asset) : assetRecorder.get());
    fresh.Step();
    EXPECT_EQ(assetRecorder, nullptr) << "whole object " << wholeObject;
    fresh.Step();
    // The scene recorder gets its updates in both frames, and no entry has the tag "asset", not
    // even for its destruction.
    EXPECT_EQ(Recorder::journal, (std::vector<std::string>{
                                     "scene:Awake", "scene:OnEnable", "scene:Start", "scene:Update",
                                     "scene:LateUpdate", "scene:Update", "scene:LateUpdate"}))
        << "whole object " << wholeObject;
  }
}

TEST_F(WorldTest, SceneLoadKeepsSurvivorsAndRebuilds) {
  // Static, so the builder lambda can use it without a capture; the line below resets it in case
  // the test runs more than once in a process.
  static int builds = 0;
  builds = 0;
  world.sceneBuilder = [](World& w, int) {
    ++builds;
    w.CreateObject("SceneThing");
  };
  // Builds the first scene at once, so SceneThing can be looked up without a step.
  world.LoadSceneNow(0);
  GameObject* keeper = world.CreateObject("Keeper");
  world.DontDestroyOnLoad(*keeper);
  Ref<GameObject> keep = keeper;
  Ref<GameObject> old = world.Find("SceneThing");
  // This load is queued, so the old object is still there until the step ends.
  world.LoadScene(0);
  EXPECT_NE(old, nullptr) << "the load happens at the end of the frame";
  world.Step();
  EXPECT_EQ(old, nullptr);
  EXPECT_NE(keep, nullptr);
  // The old reference is null by now, so this is a new object made by the second build.
  EXPECT_NE(world.Find("SceneThing"), nullptr);
  // One build came from LoadSceneNow and one from the queued LoadScene; sceneLoads counts both
  // kinds.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(world.sceneLoads(), 2);
}

TEST_F(WorldTest, FindSkipsInactiveAndAssets) {
  world.CreateAsset("X");
  EXPECT_EQ(world.Find("X"), nullptr);
  // Shares its name with the asset, so the lookup has to pass over the asset and still find this
  // one.
  GameObject* o = world.CreateObject("X");
  EXPECT_EQ(world.Find("X"), o);
  // With the scene object inactive, both holders of the name are skipped and the result is null.
  o->SetActive(false);
  EXPECT_EQ(world.Find("X"), nullptr);
}

}  // namespace
