#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace fl;

namespace {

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

  child.SetParent(nullptr, true);
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.localScale, {2, 2, 2});
  child.SetParent(&parent, false);
  ExpectNear(child.localPosition, {12, 0, 0});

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
  parent->SetActive(false);
  GameObject* child = world.CreateObject("C");
  child->transform().SetParent(&parent->transform());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
}

}  // namespace
