/*
 * Checks that a remembered touch answer is reused while the inputs stay the same, and that Bullet
 * is asked again once one of them changes, however slightly. Scene sets up a box and a ball in
 * exact contact, and its Ask puts the same question to the memory and straight to Bullet so that
 * the answers can be compared. The asks() count shows whether the memory had to go to Bullet, and
 * EndStep closes one step before the next question.
 */
#include "engine/physics/TouchMemory.h"

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/ClosestPointsTouch.h"

using namespace fl;

namespace {

btTransform At(float x, float y, float z) {
  return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z));
}

// A body's box part resting exactly against a ball, as the trigger test would ask about them.
// The body's compound holds the box, a twin of it in the same place and a third box further off.
struct Scene {
  Scene() {
    // Child indices follow the order of adding: 0 is the box, 1 the twin and 2 the far one.
    compound.addChildShape(At(0, 0, 0), box.get());
    compound.addChildShape(At(0, 0, 0), twin.get());
    compound.addChildShape(At(0, -3, 0), far.get());
    body.setCollisionShape(&compound);
    ball.setCollisionShape(sphere.get());
    // Half extent 0.5 plus radius 0.5 is 1, so the surfaces meet exactly at x = 0.5, where a tiny
    // change could tip the answer.
    ball.setWorldTransform(At(1, 0, 0));
  }

  // Asks `memory` and, for comparison, Bullet itself.
  bool Ask(TouchMemory& memory, bool& bullet) {
    // Worked out afresh on each call, so that a moved body or child reaches the question.
    const btTransform at = body.getWorldTransform() * compound.getChildTransform(child);
    const btCollisionObjectWrapper part(nullptr, compound.getChildShape(child), &body, at, -1,
                                        child);
    const btCollisionObjectWrapper whole(nullptr, sphere.get(), &ball, ball.getWorldTransform(), -1,
                                         -1);
    const TouchMemory::Part p{bodySerial, boxKey, part}, q{ballSerial, sphereKey, whole};
    bullet = swapped ? ClosestPointsTouch(dispatcher, info, whole, part)
                     : ClosestPointsTouch(dispatcher, info, part, whole);
    return swapped ? memory.Touch(dispatcher, info, q, p) : memory.Touch(dispatcher, info, p, q);
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDispatcherInfo info;
  ShapeKey boxKey{ShapeKey::Kind::Box, {0.5f, 0.5f, 0.5f}};
  ShapeKey sphereKey{ShapeKey::Kind::Sphere, {0.5f, 0, 0}};
  // The shapes are declared before the compound and the collision objects, which hold plain
  // pointers to them and so must be destroyed first.
  std::unique_ptr<btCollisionShape> box = boxKey.Build(), twin = boxKey.Build(),
                                    far = boxKey.Build(), sphere = sphereKey.Build();
  btCompoundShape compound;
  btCollisionObject body, ball;
  uint64_t bodySerial = 1, ballSerial = 2;
  int child = 0;
  bool swapped = false;
};

struct ChangeCase {
  const char* name;
  std::function<void(Scene&)> change;
  bool flips = false;  // Bullet's answer is known to turn with this change
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class TouchMemoryChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(TouchMemoryChangeTest, SamePoseIsRememberedAnyChangeAsksBulletAgain) {
  Scene scene;
  TouchMemory memory;
  bool bullet = false;
  const bool before = scene.Ask(memory, bullet);
  EXPECT_EQ(before, bullet);
  EXPECT_EQ(memory.asks(), 1u);
  memory.EndStep();

  EXPECT_EQ(scene.Ask(memory, bullet), before);
  EXPECT_EQ(memory.asks(), 1u) << "the same pose next step is answered from memory";
  memory.EndStep();

  GetParam().change(scene);
  const bool after = scene.Ask(memory, bullet);
  EXPECT_EQ(after, bullet);
  EXPECT_EQ(memory.asks(), 2u) << "a changed input must reach Bullet";
  if (GetParam().flips) {
    EXPECT_NE(after, before);
  }
  memory.EndStep();

  EXPECT_EQ(scene.Ask(memory, bullet), after);
  EXPECT_EQ(memory.asks(), 2u) << "and the new pose is remembered in turn";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TouchMemoryChangeTest,
    ::testing::Values(
        ChangeCase{"BallLiftedOff",
                   [](Scene& s) { s.ball.getWorldTransform().getOrigin().setX(1.01f); }, true},
        ChangeCase{"BallMovedByOneUlp",
                   [](Scene& s) {
                     s.ball.getWorldTransform().getOrigin().setX(std::nextafter(1.0f, 2.0f));
                   }},
        ChangeCase{"BodyTurnedByAHair",
                   [](Scene& s) {
                     // In single precision so small a turn leaves the matrix diagonal at 1 and
                     // shows only in two off-diagonal terms of about 1e-6.
                     s.body.getWorldTransform().setRotation(
                         btQuaternion(btVector3(0, 0, 1), 1e-6f));
                   }},
        ChangeCase{"BallOneUlpLarger",
                   [](Scene& s) {
                     // Key and shape must change together, since Ask passes both to the memory
                     // while the direct question to Bullet sees only the shape.
                     s.sphereKey.size.x = std::nextafter(0.5f, 1.0f);
                     s.sphereKey.Reshape(*s.sphere);
                   }},
        ChangeCase{"AnotherPartOfTheBodyMoved",
                   [](Scene& s) { s.compound.updateChildTransform(2, At(0, -6, 0)); }},
        ChangeCase{"TwinPartInTheSamePlace", [](Scene& s) { s.child = 1; }},
        ChangeCase{"SidesSwapped", [](Scene& s) { s.swapped = true; }},
        ChangeCase{"BallRegisteredAgain", [](Scene& s) { s.ballSerial = 3; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TouchMemoryTest, KeepsOnlyPairsAskedInTheLastStepAndForgetsColliders) {
  Scene scene;
  TouchMemory memory;
  bool bullet = false;
  scene.Ask(memory, bullet);
  memory.EndStep();
  EXPECT_EQ(memory.size(), 1u);

  memory.Forget(scene.ballSerial);
  EXPECT_EQ(memory.size(), 0u);
  scene.Ask(memory, bullet);
  EXPECT_EQ(memory.asks(), 2u) << "a forgotten pair asks Bullet again";
  memory.EndStep();

  // The EndStep before kept the pair because it was asked in that step; this one closes a step
  // without a question.
  memory.EndStep();
  EXPECT_EQ(memory.size(), 0u) << "a pair not asked in a step is dropped";
  scene.Ask(memory, bullet);
  EXPECT_EQ(memory.asks(), 3u);

  // Clear comes while a step is still open, so the EndStep after it must not bring back the pair
  // just asked.
  memory.Clear();
  memory.EndStep();
  EXPECT_EQ(memory.size(), 0u);
}

}  // namespace
