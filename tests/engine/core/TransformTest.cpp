/*
 * Compares world positions and matrices with values worked out by hand or taken from an identical
 * hierarchy. The local position, rotation and scale are plain members that callers write directly,
 * without a setter that could announce the change, so a later read has to notice it, even when it
 * was made higher up the chain. Reparenting is checked both with the world pose kept and with the
 * local pose kept.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/core/World.h"

using namespace fl;

namespace {

// Allows for rounding in rotations; the bit-for-bit tests further down use memcmp instead.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPoseThroughParentsAndReparenting) {
  World world;
  Transform& parent = world.CreateObject("P")->transform();
  parent.localPosition = {10, 0, 0};
  parent.localRotation = math::Euler(0, 90, 0);
  parent.localScale = {2, 2, 2};
  Transform& child = world.CreateObject("C", &parent)->transform();
  child.localPosition = {0, 0, 1};
  ExpectNear(child.position(), {12, 0, 0});  // forward of the parent is +x, scaled by 2
  ExpectNear(child.forward(), {1, 0, 0});

  // Passing true keeps the world pose, so the local fields take over what the parent gave:
  // position 12 on x and scale 1 * 2 = 2.
  child.SetParent(nullptr, true);
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.localScale, {2, 2, 2});
  // Passing false keeps the local fields as they are, and they now count from the parent, so the
  // object moves in the world.
  child.SetParent(&parent, false);
  ExpectNear(child.localPosition, {12, 0, 0});

  // Takes a world position and has to undo the parent: the offset of 5 on y becomes 2.5 locally
  // under a scale of 2.
  child.SetPosition({10, 5, 0});
  ExpectNear(child.position(), {10, 5, 0});
  EXPECT_EQ(parent.Find("C"), &child);
  EXPECT_EQ(parent.Find("Missing"), nullptr);
}

TEST(TransformTest, MirroredParentFlipsChildren) {
  World world;
  Transform& parent = world.CreateObject("P")->transform();
  parent.localScale = {-1, 1, 1};
  Transform& child = world.CreateObject("C", &parent)->transform();
  child.localPosition = {3, 0, 0};
  ExpectNear(child.position(), {-3, 0, 0});
}

TEST(TransformTest, ParentingPropagatesActiveState) {
  World world;
  GameObject* parent = world.CreateObject("P");
  // Switched off before the child is attached, so SetParent itself has to pass the inactive state
  // down. The child's own flag stays on, which lets it come back with the parent.
  parent->SetActive(false);
  GameObject* child = world.CreateObject("C");
  child->transform().SetParent(&parent->transform());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
}

}  // namespace

namespace {

// A grandparent, parent and child, posed off the axes so every field shows in the world matrix.
struct Chain {
  explicit Chain(World& world) {
    top = &world.CreateObject("Top")->transform();
    middle = &world.CreateObject("Middle", top)->transform();
    bottom = &world.CreateObject("Bottom", middle)->transform();
    top->localPosition = {1, 2, 3};
    top->localRotation = math::Euler(10, 20, 30);
    middle->localPosition = {0, 1, 0};
    middle->localScale = {2, 2, 2};
    bottom->localPosition = {0.5f, 0, 0};
  }
  // Not owned: the objects belong to the world, which must outlive the chain.
  Transform *top, *middle, *bottom;
};

// Compares bits, not values, because == treats 0 and -0 as equal.
bool SameMatrix(const glm::mat4& a, const glm::mat4& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(TransformTest, TheWorldMatrixFollowsEveryChangeUpTheChain) {
  // Each case changes one thing after the matrices were read once; the next read must give what
  // a chain built with the change from the start gives, bit for bit.
  struct Case {
    const char* name;
    std::function<void(Chain&)> change;
  };
  // The last case changes a field to a value that == cannot tell from the old one, so its bits are
  // all that differ.
  const Case cases[] = {
      {"top moves", [](Chain& c) { c.top->localPosition.x += 1; }},
      {"top turns", [](Chain& c) { c.top->localRotation = math::Euler(10, 25, 30); }},
      {"middle grows", [](Chain& c) { c.middle->localScale.y = 3; }},
      {"bottom moves", [](Chain& c) { c.bottom->localPosition.z = -1; }},
      {"middle's position becomes -0", [](Chain& c) { c.middle->localPosition.x = -0.0f; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World world;
    // Both chains share names in one world, which does no harm because they are reached through
    // pointers.
    Chain read(world), fresh(world);
    (void)read.bottom->localToWorldMatrix();
    (void)read.bottom->position();
    // The first chain has already been read and the second has not, so a result left over from the
    // earlier read would show up as a difference.
    k.change(read);
    k.change(fresh);
    EXPECT_TRUE(SameMatrix(read.bottom->localToWorldMatrix(), fresh.bottom->localToWorldMatrix()));
    const Vector3 a = read.bottom->position(), b = fresh.bottom->position();
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  }
}

TEST(TransformTest, AChildMovedUnderAnotherParentTakesThatParentsPose) {
  World world;
  Chain chain(world);
  Transform& other = world.CreateObject("Other")->transform();
  other.localPosition = {-5, 0, 0};
  const Vector3 before = chain.bottom->position();
  chain.bottom->SetParent(&other, false);
  // The local x of 0.5 is kept, so the result is -5 + 0.5 = -4.5.
  ExpectNear(chain.bottom->position(), {-4.5f, 0, 0});
  chain.bottom->SetParent(chain.middle, false);
  // Exact equality is fair here: the local fields were not touched, so the same inputs go through
  // the same calculation.
  EXPECT_EQ(chain.bottom->position(), before);
}

}  // namespace
