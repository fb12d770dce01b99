// Steps of a fixed length of game time, fewer than the frames: how many a run of frames makes at
// any time scale, what forces added once a frame come to, the bodies with nothing solid that
// coast outside Bullet, the sleeping bodies a step leaves alone until something touches them,
// and the poses a drawn frame shows between two steps.
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "engine/time/Time.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace fl;

namespace {

constexpr float kStep = 1.0f / 30;
constexpr float kGravity = 9.81f;

// Where a body falling from rest stands after n steps of h, as Bullet integrates it: each step
// gains g h of speed, then moves on at the new speed.
float FallenAfter(float y0, float h, int n) {
  return y0 - kGravity * h * h * float(n) * float(n + 1) / 2;
}

class FixedStepTest : public fltest::PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    physics.fixedStep = kStep;
  }
  void TearDown() override { Time::timeScale = 1; }
  GameObject* Ball(Vector3 at, bool solid) {
    GameObject* o = Make(solid ? "Ball" : "Drop", at, 20);
    auto* c = o->AddComponent<SphereCollider>();
    c->radius = 0.5f;
    c->isTrigger = !solid;
    Body(o, false, true);
    return o;
  }
};

class TimeScaleTest : public FixedStepTest, public ::testing::WithParamInterface<float> {};

TEST_P(TimeScaleTest, ARunOfFramesStepsByItsGameTime) {
  const float scale = GetParam();
  Time::timeScale = scale;
  GameObject* ball = Ball({0, 50, 0}, true);
  const int frames = int(std::lround(60 / scale));  // one second of game time at 60 frames a second
  Frames(frames);
  EXPECT_NEAR(ball->transform().position().y, FallenAfter(50, kStep, 30), 1e-3f)
      << "30 steps of 1/30 s in " << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest, ::testing::Values(0.5f, 1.0f, 2.0f, 3.0f),
                         [](const auto& info) {
                           return "Times" + std::to_string(int(info.param * 10));
                         });

TEST_P(TimeScaleTest, AForceAddedEveryFrameGivesItsWholeImpulse) {
  Time::timeScale = GetParam();
  GameObject* o = Make("Pushed", {0, 0, 0}, 20);
  Box(o);
  Rigidbody* body = Body(o, false, false);
  body->mass = 2;
  body->angularDrag = 0;
  const Vector3 force(0, 0, 4);
  float time = 0;
  for (int i = 0; i < 240 && time < 2; ++i) {
    body->AddForce(force);
    body->AddForce(force, ForceMode::Acceleration);  // 4 m/s² more, whatever the mass
    world.Step();
    time += Time::deltaTime;
  }
  // 4 N on 2 kg and 4 m/s² make 6 m/s² in all, for the game time the frames took; the forces
  // added in a frame that ends between two steps wait for the next one.
  EXPECT_NEAR(body->velocity.z, 6 * time, 6 * kStep) << "at time scale " << GetParam();
}

TEST_F(FixedStepTest, ABodyWithNothingSolidCoastsAsBulletWouldMoveIt) {
  // The same fall, drag and spin, one body held by Bullet's world (a solid ball, far from
  // anything it could touch) and one with only a trigger, which Bullet's world never holds.
  physics.fixedStep = 0;
  GameObject* solid = Ball({0, 50, 0}, true);
  GameObject* drop = Ball({20, 50, 0}, false);
  for (GameObject* o : {solid, drop}) {
    auto* b = o->GetComponent<Rigidbody>();
    b->drag = 0.3f;
    b->velocity = {1, 4, 0};
    b->angularVelocity = {0, 2, 0};
  }
  Frames(90);
  const Vector3 a = solid->transform().position(), b = drop->transform().position();
  EXPECT_NEAR(b.x - 20, a.x, 1e-4f);
  EXPECT_NEAR(b.y, a.y, 1e-4f);
  EXPECT_LT(b.y, 50) << "it falls";
  EXPECT_NEAR(glm::dot(solid->transform().rotation(), drop->transform().rotation()), 1, 1e-6f);
  const auto& vs = solid->GetComponent<Rigidbody>()->velocity;
  const auto& vd = drop->GetComponent<Rigidbody>()->velocity;
  EXPECT_NEAR(glm::distance(vs, vd), 0, 1e-4f) << "its velocity written back as it goes";

  // Its trigger still meets what it falls through.
  GameObject* zone = Make("Zone", {20, 0, 0}, 15);
  Box(zone, {6, 1, 6}, true);
  bool entered = false;
  for (int i = 0; i < 400 && !entered; ++i) {
    world.Step();
    for (const std::string& line : TakeJournal())
      entered = entered || line == "Drop enter Zone";
  }
  EXPECT_TRUE(entered);
}

TEST_F(FixedStepTest, ASleepingBodyStaysUntilSomethingAwakeTouchesIt) {
  GameObject* floor = Make("Floor", {0, -0.5f, 0}, 23);
  Box(floor, {20, 1, 20});
  GameObject* crate = Make("Crate", {0, 0.5f, 0}, 20);
  Box(crate);
  Body(crate, false, true);
  Rigidbody* crateBody = crate->GetComponent<Rigidbody>();
  Frames(400);
  ASSERT_TRUE(crateBody->IsSleeping());
  const Vector3 rest = crate->transform().position();
  Frames(60);
  EXPECT_EQ(crate->transform().position(), rest) << "asleep, left where it is";

  // A kinematic pusher sliding in from the side wakes it and shoves it along.
  GameObject* pusher = Make("Pusher", {-3, 0.5f, 0}, 20);
  Box(pusher);
  Body(pusher, true);
  for (int i = 0; i < 120; ++i) {
    pusher->transform().localPosition.x += 0.05f;
    world.Step();
  }
  EXPECT_GT(crate->transform().position().x, rest.x + 1) << "pushed";

  // Asleep again, a velocity the game gives it wakes it as well.
  Destroy(pusher);
  Frames(400);
  ASSERT_TRUE(crateBody->IsSleeping());
  crateBody->velocity = {0, 0, 2};
  const float z = crate->transform().position().z;
  Frames(20);
  EXPECT_GT(crate->transform().position().z, z + 0.2f);
}

TEST_F(FixedStepTest, ADrawnFrameShowsABodyBetweenItsStepsAndLeavesItAsItWas) {
  world.SetFrameDrawn(true);
  GameObject* ball = Ball({0, 50, 0}, true);
  std::vector<float> drawn, played;
  PhaseHook look = world.phases().Add(Phase::Draw, PhaseOrder::kSystem,
                                      [&] { drawn.push_back(ball->transform().position().y); });
  for (int i = 0; i < 40; ++i) {
    world.Step();
    played.push_back(ball->transform().position().y);
  }
  for (size_t i = 4; i + 1 < drawn.size(); ++i)
    EXPECT_LT(drawn[i + 1], drawn[i]) << "drawn falling every frame, frame " << i;
  for (size_t i = 4; i + 2 < played.size(); i += 2) {
    // The game sees a step's pose for two frames; in between, the frame shows the midpoint.
    const bool stepped = played[i] != played[i - 1];
    const size_t between = stepped ? i + 1 : i;
    EXPECT_EQ(played[between], played[between - 1]);
    EXPECT_NEAR(drawn[between], (played[between - 2] + played[between]) / 2, 1e-4f);
  }
  EXPECT_EQ(ball->transform().position().y, played.back()) << "put back after drawing";
  look.Reset();
}

}  // namespace
