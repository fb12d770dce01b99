#include <gmock/gmock.h>

#include <functional>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace fl;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

constexpr Vector3 kDown{0, -1, 0};

std::string HitName(const std::optional<RaycastHit>& hit) {
  return hit ? hit->collider->gameObject().name : "nothing";
}

std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (Collider* c : colliders)
    names.push_back(c->gameObject().name);
  return names;
}

class QueryTest : public fltest::PhysicsTest {};

TEST_F(QueryTest, HitOnAChildColliderReportsTheBodysNode) {
  GameObject* unit = Make("Unit", {0, 0, 5}, 8);
  Rigidbody* body = Body(unit, true);
  GameObject* surface = Make("Surface", {0, 1, 0}, 9, &unit->transform());
  BoxCollider* box = Box(surface, {1, 1, 1});
  GameObject* post = Make("Post", {3, 0, 5}, 9);
  BoxCollider* postBox = Box(post, {1, 2, 1});

  auto hit = physics.Raycast({0, 10, 5}, kDown, 20, 1 << 9);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, box);
  EXPECT_EQ(hit->rigidbody, body);
  EXPECT_EQ(hit->transform, &unit->transform()) << "the body's node, not the surface's";
  EXPECT_NEAR(hit->point.y, 1.5f, 1e-4f);
  EXPECT_NEAR(hit->distance, 8.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1, 1e-4f);

  hit = physics.Raycast({3, 10, 5}, kDown, 20, 1 << 9);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, postBox);
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_EQ(hit->transform, &post->transform()) << "a static collider reports its own node";
}

struct RayCase {
  const char* name;
  int mask;
  bool triggers;
  const char* nearest;
};

class RayMaskTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayMaskTest, NearestHitHonoursMaskAndTriggerSwitch) {
  // Stacked along the ray, nearest first: a trigger on 9, a solid on 10, a solid body on 8.
  Box(Make("Trigger9", {0, 6, 0}, 9), {1, 1, 1}, true);
  Box(Make("Solid10", {0, 3, 0}, 10));
  GameObject* unit = Make("Unit8", {0, 0, 0}, 8);
  Box(unit);
  Body(unit, true);
  const RayCase& c = GetParam();
  EXPECT_EQ(HitName(physics.Raycast({0, 10, 0}, kDown, 20, c.mask, c.triggers)), c.nearest);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RayMaskTest,
    ::testing::Values(RayCase{"AllWithTriggers", -1, true, "Trigger9"},
                      RayCase{"AllWithoutTriggers", -1, false, "Solid10"},
                      RayCase{"OnlyTheTriggersLayerWithout", 1 << 9, false, "nothing"},
                      RayCase{"TwoLayersWithoutTriggers", (1 << 9) | (1 << 8), false, "Unit8"},
                      RayCase{"SurfacesWithTriggers", (1 << 9) | (1 << 10), true, "Trigger9"},
                      RayCase{"OnlyUnits", 1 << 8, true, "Unit8"},
                      RayCase{"NoLayers", 0, true, "nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirstWithinReach) {
  Box(Make("Trigger9", {0, 6, 0}, 9), {1, 1, 1}, true);
  Box(Make("Solid10", {0, 3, 0}, 10));
  Box(Make("Solid8", {0, 0, 0}, 8));
  std::vector<RaycastHit> hits;
  physics.RaycastAll({0, 10, 0}, kDown, 20, -1, true, hits);
  std::vector<std::string> names;
  for (const auto& h : hits)
    names.push_back(h.collider->gameObject().name);
  EXPECT_THAT(names, ElementsAre("Trigger9", "Solid10", "Solid8"));

  physics.RaycastAll({0, 10, 0}, kDown, 7.2f, -1, false, hits);
  ASSERT_EQ(hits.size(), 1u) << "Solid8's top is 9.5 away";
  EXPECT_EQ(hits[0].collider->gameObject().name, "Solid10");
}

struct OverlapCase {
  const char* name;
  int mask;
  bool triggers;
  std::vector<std::string> found;
};

class OverlapMaskTest : public QueryTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapMaskTest, BoxFindsTouchingCollidersByMaskAndTriggerSwitch) {
  Box(Make("Obstacle31", {-1.2f, 0.5f, 4}, 31), {0.5f, 1, 0.5f});
  Box(Make("Far31", {5, 0.5f, 4}, 31), {0.5f, 1, 0.5f});
  Box(Make("Zone15", {-1.2f, 0.5f, 6}, 15), {1, 1, 1}, true);
  GameObject* unit = Make("Unit8", {-1.2f, 0.5f, 2}, 8);
  Body(unit, true);
  GameObject* part = Make("UnitPart", {0, 0, 0}, 8, &unit->transform());
  auto* capsule = part->AddComponent<CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 1;
  const OverlapCase& c = GetParam();
  std::vector<Collider*> found;
  physics.OverlapBox({-1.2f, 0.5f, 4}, {0.25f, 0.5f, 4}, Quaternion(1, 0, 0, 0), c.mask, c.triggers,
                     found);
  EXPECT_THAT(Names(found), ::testing::UnorderedElementsAreArray(c.found));
}

INSTANTIATE_TEST_SUITE_P(
    Masks, OverlapMaskTest,
    ::testing::Values(OverlapCase{"RevivePathBlockers", 1 << 31, false, {"Obstacle31"}},
                      OverlapCase{"EverythingSolid", -1, false, {"Obstacle31", "UnitPart"}},
                      OverlapCase{
                          "EverythingAndTriggers", -1, true, {"Obstacle31", "UnitPart", "Zone15"}},
                      OverlapCase{"UnitsOnly", 1 << 8, true, {"UnitPart"}},
                      OverlapCase{"TriggerLayerWithoutTriggers", 1 << 15, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, RotatedBoxOnlyTouchesWhatItCovers) {
  Box(Make("Near", {2.5f, 0, 0}, 0), {0.2f, 0.2f, 0.2f});
  std::vector<Collider*> found;
  physics.OverlapBox({0, 0, 0}, {3, 0.1f, 0.1f}, Quaternion(1, 0, 0, 0), -1, false, found);
  EXPECT_THAT(Names(found), ElementsAre("Near"));
  physics.OverlapBox({0, 0, 0}, {3, 0.1f, 0.1f}, math::Euler(0, 90, 0), -1, false, found);
  EXPECT_THAT(found, IsEmpty()) << "turned to lie along z";
}

enum class Removal { DestroyCollider, DestroyObject, DeactivateParent, DisableCollider };

struct RemovalCase {
  const char* name;
  Removal how;
  bool canComeBack;
};

class QueryRemovalTest : public QueryTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(QueryRemovalTest, RemovedColliderLeavesQueriesInTheSameFrame) {
  GameObject* root = Make("Root", {0, 0, 0}, 8);
  Body(root, true);
  GameObject* surface = Make("Surface", {0, 0, 0}, 9, &root->transform());
  BoxCollider* box = Box(surface);
  ASSERT_TRUE(physics.Raycast({0, 5, 0}, kDown, 10, -1));
  const RemovalCase& c = GetParam();
  switch (c.how) {
    case Removal::DestroyCollider:
      world.Destroy(box);
      break;
    case Removal::DestroyObject:
      world.Destroy(root);
      break;
    case Removal::DeactivateParent:
      root->SetActive(false);
      break;
    case Removal::DisableCollider:
      box->SetEnabled(false);
      break;
  }
  EXPECT_FALSE(physics.Raycast({0, 5, 0}, kDown, 10, -1)) << "not even waiting for the frame end";
  std::vector<Collider*> found;
  physics.OverlapBox({0, 0, 0}, {1, 1, 1}, Quaternion(1, 0, 0, 0), -1, true, found);
  EXPECT_THAT(found, IsEmpty());
  if (!c.canComeBack) return;
  root->SetActive(true);
  box->SetEnabled(true);
  EXPECT_EQ(HitName(physics.Raycast({0, 5, 0}, kDown, 10, -1)), "Surface");
}

INSTANTIATE_TEST_SUITE_P(
    Removals, QueryRemovalTest,
    ::testing::Values(RemovalCase{"DestroyCollider", Removal::DestroyCollider, false},
                      RemovalCase{"DestroyObject", Removal::DestroyObject, false},
                      RemovalCase{"DeactivateParent", Removal::DeactivateParent, true},
                      RemovalCase{"DisableCollider", Removal::DisableCollider, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, QueriesSeePosesAndFieldsScriptsChangedThisFrame) {
  GameObject* post = Make("Post", {0, 0, 0}, 0);
  BoxCollider* box = Box(post);
  GameObject* unit = Make("Unit", {10, 0, 0}, 8);
  auto* capsule = unit->AddComponent<CapsuleCollider>();
  Body(unit, true);
  ASSERT_TRUE(physics.Raycast({0, 5, 0}, kDown, 10, -1));

  post->transform().localPosition = {4, 0, 0};  // a static collider moved by a script
  EXPECT_FALSE(physics.Raycast({0, 5, 0}, kDown, 10, -1));
  EXPECT_EQ(HitName(physics.Raycast({4, 5, 0}, kDown, 10, -1)), "Post");

  box->center = {0, 0, 3};
  EXPECT_EQ(HitName(physics.Raycast({4, 5, 3}, kDown, 10, -1)), "Post");
  box->size = {1, 4, 1};
  EXPECT_NEAR(physics.Raycast({4, 5, 3}, kDown, 10, -1)->point.y, 2, 1e-4f);

  unit->transform().localPosition = {-4, 0, 0};  // a kinematic body moved by a script
  EXPECT_EQ(HitName(physics.Raycast({-4, 5, 0}, kDown, 10, -1)), "Unit");
  capsule->radius = 0.75f;
  capsule->center = {0, 1, 0};
  EXPECT_NEAR(physics.Raycast({-4, 5, 0}, kDown, 10, -1)->point.y, 2, 1e-4f);
  EXPECT_EQ(HitName(physics.Raycast({-3.4f, 5, 0}, kDown, 10, -1)), "Unit");

  unit->layer = 20;
  EXPECT_FALSE(physics.Raycast({-4, 5, 0}, kDown, 10, 1 << 8)) << "the new layer counts";
}

// Every field that shapes a collider, changed by a script between two queries: the second one
// sees the change. Each collider starts out of reach of a ray straight down at x = 1.5 and the
// change brings it there (a trigger flag switched off counts only for rays that skip triggers).
struct FieldCase {
  const char* name;
  std::function<Collider*(GameObject*)> make;
  std::function<void(Collider*)> change;
};

void PrintTo(const FieldCase& c, std::ostream* out) {
  *out << c.name;
}

class QueryFieldTest : public QueryTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(QueryFieldTest, NextQuerySeesTheChange) {
  Collider* collider = GetParam().make(Make("Part", {0, 0, 0}, 0));
  ASSERT_EQ(HitName(physics.Raycast({1.5f, 5, 0}, kDown, 10, -1)), "nothing");
  GetParam().change(collider);
  EXPECT_EQ(HitName(physics.Raycast({1.5f, 5, 0}, kDown, 10, -1)), "Part");
  Frames(1);
  EXPECT_EQ(HitName(physics.Raycast({1.5f, 5, 0}, kDown, 10, -1)), "Part") << "and it stays";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, QueryFieldTest,
    ::testing::Values(
        FieldCase{"SphereRadius", [](GameObject* o) { return o->AddComponent<SphereCollider>(); },
                  [](Collider* c) { static_cast<SphereCollider*>(c)->radius = 2; }},
        FieldCase{"CapsuleHeight",
                  [](GameObject* o) {
                    auto* capsule = o->AddComponent<CapsuleCollider>();
                    capsule->direction = 0;
                    return capsule;
                  },
                  [](Collider* c) { static_cast<CapsuleCollider*>(c)->height = 4; }},
        FieldCase{"CapsuleDirection",
                  [](GameObject* o) {
                    auto* capsule = o->AddComponent<CapsuleCollider>();
                    capsule->height = 4;
                    return capsule;
                  },
                  [](Collider* c) { static_cast<CapsuleCollider*>(c)->direction = 0; }},
        FieldCase{"BoxSize", [](GameObject* o) { return o->AddComponent<BoxCollider>(); },
                  [](Collider* c) {
                    static_cast<BoxCollider*>(c)->size = {4, 1, 1};
                  }},
        FieldCase{"Center", [](GameObject* o) { return o->AddComponent<BoxCollider>(); },
                  [](Collider* c) {
                    c->center = {1.5f, 0, 0};
                  }},
        FieldCase{"TriggerFlag",
                  [](GameObject* o) {
                    auto* box = o->AddComponent<BoxCollider>();
                    box->size = {4, 1, 1};
                    box->isTrigger = true;
                    return box;
                  },
                  [](Collider* c) { c->isTrigger = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, ReparentedColliderJoinsTheNewBody) {
  GameObject* a = Make("A", {0, 0, 0}, 8);
  Body(a, true);
  GameObject* b = Make("B", {5, 0, 0}, 8);
  Body(b, true);
  GameObject* piece = Make("Piece", {0, 0, 0}, 10, &a->transform());
  Box(piece);
  EXPECT_EQ(physics.Raycast({0, 5, 0}, kDown, 10, -1)->transform, &a->transform());
  piece->transform().SetParent(&b->transform());
  EXPECT_EQ(physics.Raycast({0, 5, 0}, kDown, 10, -1)->transform, &b->transform());
  piece->transform().SetParent(nullptr);
  EXPECT_EQ(physics.Raycast({0, 5, 0}, kDown, 10, -1)->transform, &piece->transform());
  piece->AddComponent<Rigidbody>()->isKinematic = true;
  EXPECT_EQ(physics.Raycast({0, 5, 0}, kDown, 10, -1)->transform, &piece->transform());
  EXPECT_NE(physics.Raycast({0, 5, 0}, kDown, 10, -1)->rigidbody, nullptr);
}

TEST_F(QueryTest, MovingAnyParentMovesTheCollidersBelowIt) {
  // Chains of every depth, shallower and deeper than what physics remembers of a chain.
  for (int depth : {1, 3, 7}) {
    std::vector<GameObject*> chain{Make("Root" + std::to_string(depth), {0, 0, 0}, 0)};
    for (int i = 1; i < depth; ++i)
      chain.push_back(Make("Link", {0, 0, 0}, 0, &chain.back()->transform()));
    GameObject* post = Make("Post", {0, 0, 0}, 0, &chain.back()->transform());
    Box(post);
    ASSERT_EQ(HitName(physics.Raycast({0, 5, 0}, kDown, 10, -1)), "Post") << depth;
    for (size_t i = 0; i < chain.size(); ++i) {
      chain[i]->transform().localPosition.z += 2;
      const float z = 2.0f * float(i + 1);
      EXPECT_EQ(HitName(physics.Raycast({0, 5, z}, kDown, 10, -1)), "Post") << depth;
      EXPECT_EQ(HitName(physics.Raycast({0, 5, z - 2}, kDown, 10, -1)), "nothing") << depth;
    }
    chain[0]->transform().localScale = {1, 3, 1};
    EXPECT_NEAR(physics.Raycast({0, 5, 2.0f * float(depth)}, kDown, 10, -1)->point.y, 1.5f, 1e-4f)
        << "a parent's scale reaches its collider, depth " << depth;
    world.Destroy(chain[0]);
    Frames(1);
  }
}

TEST_F(QueryTest, ResizedColliderAnswersRaysAsANewOneOfItsSize) {
  // A unit's surface swells and shrinks in place. Rays that pass close beside its edges must
  // hit or miss it just as they do a surface made at that size, whatever bounds Bullet keeps.
  auto surface = [this](const char* name, float z, Vector3 size) {
    GameObject* o = Make(name, {0, 1, z}, 9);
    auto* box = Box(o, size, true);
    return box;
  };
  const Vector3 size{0.6f, 0.04f, 0.8f};
  surface("Made", 0, size);
  BoxCollider* grown = surface("Grown", 10, size * 0.7f);
  physics.SyncTransforms();
  grown->transform().localScale = Vector3(1 / 0.7f);
  std::vector<std::string> made, resized;
  for (int i = -40; i <= 40; ++i) {
    const float x = 0.3f + 0.0005f * float(i);  // across the right edge, half a millimetre apart
    made.push_back(HitName(physics.Raycast({x, 2, 0.2f}, kDown, 5, -1, true)));
    resized.push_back(HitName(physics.Raycast({x, 2, 10.2f}, kDown, 5, -1, true)));
    if (resized.back() == "Grown") resized.back() = "Made";
  }
  EXPECT_EQ(made, resized);
}

TEST_F(QueryTest, TemplatesStayOutUntilCopied) {
  GameObject* tmpl = world.CreateAsset("Scoop");
  tmpl->layer = 11;
  tmpl->AddComponent<SphereCollider>()->radius = 0.5f;
  tmpl->AddComponent<Rigidbody>()->isKinematic = true;
  EXPECT_FALSE(physics.Raycast({0, 5, 0}, kDown, 10, -1));
  GameObject* copy = world.Instantiate(*tmpl, Vector3(0, 0, 0), Quaternion(1, 0, 0, 0));
  const auto hit = physics.Raycast({0, 5, 0}, kDown, 10, 1 << 11);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->transform, &copy->transform());
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
}

TEST_F(QueryTest, FacadeUsesTheCurrentWorld) {
  Box(Make("Floor", {0, 0, 0}, 23), {10, 1, 10});
  EXPECT_EQ(HitName(Physics::Raycast({0, 5, 0}, kDown)), "Floor");
  EXPECT_EQ(HitName(Physics::Raycast({0, 5, 0}, kDown, 10, 1 << 8)), "nothing");
  EXPECT_THAT(Names(Physics::OverlapBox({0, 0, 0}, {1, 1, 1})), ElementsAre("Floor"));
  Physics::IgnoreLayerCollision(23, 20);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(20, 23));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(20, 8));
}

TEST(QueryWithoutPhysicsTest, AWorldWithoutPhysicsFindsNothing) {
  World world;
  GameObject* o = world.CreateObject("Floor");
  o->AddComponent<BoxCollider>()->size = {10, 1, 10};
  o->AddComponent<Rigidbody>();
  world.Step();
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, kDown));
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {1, 1, 1}).empty());
}

}  // namespace

namespace {

// Two floors in one place: a ray down onto them hits both at the same distance, to the bit. The
// one that came into physics first is the answer, however the broadphase has been moved about
// since (the first floor taken away and put back, a crowd of others come and gone).
class SameDistanceTest : public QueryTest, public ::testing::WithParamInterface<int> {};

TEST_P(SameDistanceTest, TheColliderThatCameFirstAnswersAndListsFirst) {
  GameObject* first = Make("First", {0, 0, 0}, 9);
  BoxCollider* firstBox = Box(first, {2, 1, 2});
  GameObject* second = Make("Second", {0, 0, 0}, 9);
  Box(second, {2, 1, 2});
  for (int i = 0; i < GetParam(); ++i) {
    GameObject* other = Make("Other", {float(i % 3) - 1, -3 - float(i), float(i % 5) - 2}, 9);
    Box(other, {0.5f, 0.5f, 0.5f});
    first->transform().localPosition = {float(i), 50, 0};
    Frames(1);
    first->transform().localPosition = {0, 0, 0};
    if (i % 2) Destroy(other);
    Frames(1);
  }
  for (float x : {-0.6f, 0.1f, 0.75f}) {
    auto hit = physics.Raycast({x, 5, 0}, kDown, 20, 1 << 9);
    EXPECT_EQ(HitName(hit), "First") << "at x = " << x;
    std::vector<RaycastHit> all;
    physics.RaycastAll({x, 5, 0}, kDown, 20, 1 << 9, false, all);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].collider, firstBox);
  }
  std::vector<Collider*> touched;
  physics.OverlapBox({0.1f, 0, 0}, {0.2f, 0.2f, 0.2f}, Quaternion(1, 0, 0, 0), 1 << 9, false,
                     touched);
  EXPECT_THAT(Names(touched), ElementsAre("First", "Second"));
}

INSTANTIATE_TEST_SUITE_P(Shuffles, SameDistanceTest, ::testing::Values(0, 1, 2, 5, 12, 30));

}  // namespace

namespace {

// A query brings up to date what it could find, by the layers and trigger flags those colliders
// have now and had when physics last placed them; a batch's later queries bring up the layers
// the earlier ones did not look at.
TEST_F(QueryTest, AQuerySeesTheCurrentPoseAndLayerOfWhatItCanFind) {
  GameObject* a = Make("A", {0, 0, 0}, 9);
  Box(a);
  GameObject* b = Make("B", {5, 0, 0}, 10);
  Box(b, {1, 1, 1}, true);
  Frames(1);
  auto down = [this](float x, int layer, bool triggers) {
    return HitName(physics.Raycast({x, 5, 0}, kDown, 20, 1 << layer, triggers));
  };
  a->transform().localPosition.x = 2;
  EXPECT_EQ(down(2, 9, false), "A") << "moved since the step";
  b->layer = 9;
  b->transform().localPosition.x = 7;
  EXPECT_EQ(down(7, 9, false), "nothing") << "a trigger, and the ray takes none";
  EXPECT_EQ(down(7, 9, true), "B") << "come onto the ray's layer since the step";
  a->layer = 11;
  EXPECT_EQ(down(2, 9, false), "nothing") << "gone to another layer";
  EXPECT_EQ(down(2, 11, false), "A");

  a->transform().localPosition.x = -3;
  b->transform().localPosition.x = 10;
  b->GetComponent<BoxCollider>()->isTrigger = false;
  {
    PhysicsWorld::QueryBatch batch(physics);
    EXPECT_EQ(down(-3, 11, false), "A");
    std::vector<Collider*> found;
    physics.OverlapBox({10, 0, 0}, {0.2f, 0.2f, 0.2f}, Quaternion(1, 0, 0, 0), 1 << 9, false,
                       found);
    EXPECT_THAT(Names(found), ElementsAre("B")) << "a solid now, on a layer the batch had not seen";
  }
}

}  // namespace
