// The order in which pairs of bodies are solved decides where a pile of them ends up, to the
// bit. It follows from what is in the world and in which order it came, never from the history
// of the broadphase's trees or of Bullet's list of objects: a world that other colliders have come
// and gone through (placed before the pile, when steps are fewer than frames) moves its pile
// exactly as one that never saw them.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace fl;

namespace {

struct Pose {
  Vector3 position;
  Quaternion rotation;
  bool operator==(const Pose&) const = default;
};

// A heap of balls and boxes dropped onto a floor; `churn` other colliders, far off, are placed
// and taken away while it falls. `step`: the physics' fixed step (0: one a frame).
std::vector<Pose> DropPile(int churn, float step) {
  World world;
  PhysicsWorld::Install(world).fixedStep = step;
  GameObject* floor = world.CreateObject("Floor");
  floor->transform().localPosition = {0, -0.5f, 0};
  floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
  std::vector<GameObject*> pile;
  for (int i = 0; i < 16; ++i) {
    GameObject* o = world.CreateObject("Piece");
    o->transform().localPosition = {0.3f * float(i % 3) - 0.3f, 1 + 0.9f * float(i),
                                    0.25f * float(i % 4) - 0.4f};
    if (i % 2)
      o->AddComponent<SphereCollider>()->radius = 0.45f;
    else
      o->AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
    o->AddComponent<Rigidbody>();
    pile.push_back(o);
  }
  std::vector<GameObject*> others;
  for (int frame = 0; frame < 240; ++frame) {
    if (frame < churn) {
      GameObject* o = world.CreateObject("Elsewhere");
      o->transform().localPosition = {200 + 3 * float(frame % 7), float(frame % 5),
                                      5 * float(frame)};
      o->AddComponent<BoxCollider>()->size = {1 + float(frame % 3), 1, 2};
      others.push_back(o);
      if (frame % 3 == 2) {
        Destroy(others[size_t(frame / 2)]);
      }
    }
    world.Step();
  }
  std::vector<Pose> poses;
  for (GameObject* o : pile)
    poses.push_back({o->transform().position(), o->transform().rotation()});
  return poses;
}

class PairOrderTest : public ::testing::TestWithParam<float> {};

TEST_P(PairOrderTest, APileMovesTheSameWhateverCameAndWentBesideIt) {
  const std::vector<Pose> plain = DropPile(0, GetParam());
  ASSERT_LT(plain[15].position.y, 4) << "the pile has fallen";
  EXPECT_EQ(DropPile(60, GetParam()), plain);
  EXPECT_EQ(DropPile(120, GetParam()), plain);
}

INSTANTIATE_TEST_SUITE_P(Steps, PairOrderTest, ::testing::Values(0.0f, 1.0f / 30),
                         [](const auto& info) {
                           return info.param > 0 ? "FixedSteps" : "StepAFrame";
                         });

}  // namespace
