/*
 * Lets bodies fall, spin, push and be pushed in a small physics world, then compares the result
 * with numbers worked out by hand. A test builds its scene with the fixture's helpers, advances it
 * through world.Step, directly or through Frames, and reads transforms, Rigidbody fields and the
 * contact journal. Taking the journal also empties it, so a journal check covers just the frames
 * since the last take. Time::timeScale is shared by all tests in the process, so a test that
 * changes it sets it back to 1 at its end.
 */
#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace fl;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// A ball resting on the ground has its centre at y = 1: the box's top at 0.5 plus the radius of
// 0.5. Many expectations below are this number.
class DynamicsTest : public fltest::PhysicsTest {
 protected:
  // No Rigidbody is added, which makes the box static: it holds up what lands on it and does not
  // fall itself.
  GameObject* Ground(int layer = 23) {
    GameObject* ground = Make("Ground", {0, 0, 0}, layer);
    Box(ground, {10, 1, 10});  // top face at y = 0.5
    return ground;
  }
  // The body is dynamic and under gravity, so the ball starts to fall with the first frame
  // stepped.
  GameObject* Ball(Vector3 at, int layer = 20) {
    GameObject* ball = Make("Ball", at, layer);
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    Body(ball, false, true);
    return ball;
  }
};

TEST_F(DynamicsTest, BodyFallsUnderGravityAndLandsOnAStaticBox) {
  Ground();
  GameObject* ball = Ball({0, 5, 0});
  // Velocity is advanced before position, so step k moves the ball by k * 9.81 / 3600 and 30 steps
  // sum to 465 such parts, about 1.27 m. The ball is then near y = 3.73, well clear of the ground,
  // hence the empty journal.
  Frames(30);
  // Half a second of free fall at 60 steps per second: 9.81 * (1/60)^2 * (30 * 31 / 2).
  EXPECT_NEAR(ball->transform().position().y, 5 - 9.81f / 3600 * 465, 0.01f);
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity.y, -9.81f * 0.5f, 0.01f);
  EXPECT_THAT(TakeJournal(), IsEmpty());

  // The 4 m drop to y = 1 takes about 0.9 s, or 54 steps, so 180 steps in all leave ample time to
  // come to rest.
  Frames(150);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f) << "resting on the top face";
  EXPECT_NEAR(ball->transform().position().x, 0, 1e-3f);
  EXPECT_NEAR(glm::length(ball->GetComponent<Rigidbody>()->velocity), 0, 0.05f);
  EXPECT_THAT(TakeJournal(), UnorderedElementsAre("Ball hit Ground", "Ground hit Ball"))
      << "one collision enter for the landing, on both sides";

  // The log keeps the last collision it was given, so the landing can still be read long after the
  // step that reported it. Its rigidbody is that of the other side, and the ground has none.
  const Collision& landing = ball->GetComponent<fltest::ContactLog>()->lastCollision;
  EXPECT_EQ(landing.rigidbody, nullptr);
  // An assertion rather than an expectation, because contacts[0] is read next and must exist.
  ASSERT_GE(landing.contactCount(), 1);
  EXPECT_NEAR(landing.contacts[0].normal.y, 1, 1e-3f) << "pointing from the ground to the ball";
  EXPECT_NEAR(landing.contacts[0].point.y, 0.5f, 0.03f);
  // A 4 m fall ends at about sqrt(2 * 9.81 * 4) = 8.9 m/s. The value is the other side's velocity
  // minus the ball's own, 0 - (-8.9), so it is positive.
  EXPECT_GT(landing.relativeVelocity.y, 8) << "the ground rushing up at the falling ball";
}

TEST_F(DynamicsTest, FallingBodyEntersATriggerInTheFirstFrameTheyOverlap) {
  GameObject* zone = Make("Hole", {0, 0, 0}, 15);
  Box(zone, {4, 1, 4}, true);  // top face at y = 0.5
  GameObject* ball = Ball({0, 3, 0});
  // The lowest point of the ball at its start, 2.5, so the first frame has a previous state to
  // compare with.
  float bottomBefore = 3 - 0.5f;
  for (int frame = 0; frame < 120; ++frame) {
    world.Step();
    const float bottom = ball->transform().position().y - 0.5f;
    // Two height intervals overlap when each begins before the other ends: the ball spans bottom
    // to bottom + 1, the zone -0.5 to 0.5.
    const bool overlapsNow = bottom <= 0.5f && bottom + 1 >= -0.5f;
    const bool overlappedBefore = bottomBefore <= 0.5f && bottomBefore + 1 >= -0.5f;
    // Taken once a frame, so a message that comes one frame early or late fails in the frame where
    // it is wrong or missing.
    const auto journal = TakeJournal();
    if (overlapsNow && !overlappedBefore)
      EXPECT_THAT(journal, UnorderedElementsAre("Ball enter Hole", "Hole enter Ball"))
          << "frame " << frame << ", bottom at " << bottom;
    else if (!overlapsNow && overlappedBefore)
      EXPECT_THAT(journal, UnorderedElementsAre("Ball exit Hole", "Hole exit Ball"))
          << "frame " << frame << ", bottom at " << bottom;
    else
      EXPECT_THAT(journal, IsEmpty()) << "frame " << frame << ", bottom at " << bottom;
    bottomBefore = bottom;
  }
  // 120 steps cover about 19.8 m, so the entry and the exit both happen inside the loop.
  EXPECT_LT(bottomBefore, -1) << "it fell right through";
}

// What rides on a falling body: a trigger on a node below it, and a kinematic body further
// down with a trigger of its own. Each enters the hole in the frame the fall brings it there.
enum class Rider { ChildTrigger, NestedBodyTrigger };

class RiderTest : public DynamicsTest, public ::testing::WithParamInterface<Rider> {};

TEST_P(RiderTest, RiderOfAFallingBodyEntersInTheFirstFrameItOverlaps) {
  // The rider starts at world y = 1 with its bottom at 0.9 and has 3.4 m to fall. The ball's
  // bottom is then still near -0.9, above the hole, so the rider gets there first.
  GameObject* zone = Make("Hole", {0, -3, 0}, 15);
  Box(zone, {4, 1, 4}, true);  // top face at y = -2.5
  GameObject* ball = Ball({0, 3, 0});
  // Two metres below the ball's centre, out of its way.
  GameObject* rider = Make("Rider", {0, -2, 0}, 8, &ball->transform());
  Box(rider, {0.2f, 0.2f, 0.2f}, true);
  // Without this the rider's trigger belongs to the ball's body. With it the rider has a kinematic
  // body of its own, which the falling parent carries along.
  if (GetParam() == Rider::NestedBodyTrigger) Body(rider, true);
  bool entered = false;
  for (int frame = 0; frame < 120 && !entered; ++frame) {
    world.Step();
    const float bottom = rider->transform().position().y - 0.1f;
    bool riderEnters = false;
    // Other lines may share the frame, such as the hole's own message, so the journal is searched
    // for this one instead of being matched whole.
    for (const std::string& line : TakeJournal())
      riderEnters = riderEnters || line == "Rider enter Hole";
    // Checked in both directions: no message before the overlap, and a message in the very frame
    // it begins. The loop ends there because an enter is not repeated while the overlap lasts.
    EXPECT_EQ(riderEnters, bottom <= -2.5f) << "frame " << frame << ", bottom at " << bottom;
    entered = riderEnters;
  }
  // Had the rider never moved, the comparison above would hold with false on both sides in each
  // frame. This catches that.
  EXPECT_TRUE(entered);
}

INSTANTIATE_TEST_SUITE_P(Riders, RiderTest,
                         ::testing::Values(Rider::ChildTrigger, Rider::NestedBodyTrigger),
                         [](const auto& info) {
                           return info.param == Rider::ChildTrigger ? "ChildTrigger"
                                                                    : "NestedBodyTrigger";
                         });

TEST_F(DynamicsTest, AtDoubleSpeedFramesTakeTwoSubStepsAndStillLandOnce) {
  Ground();
  GameObject* ball = Ball({0, 3, 0});
  Time::timeScale = 2;
  // The 2 m drop takes about 0.64 s of game time, some 19 of these frames, and the rest is for
  // settling. A landing seen by two sub-steps of one frame must still give one message per side.
  Frames(30);  // a game second
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);
  EXPECT_THAT(TakeJournal(), UnorderedElementsAre("Ball hit Ground", "Ground hit Ball"));
  // The checks above are expectations, which do not leave the test when they fail, so this line is
  // reached either way.
  Time::timeScale = 1;
}

TEST_F(DynamicsTest, LayersThatIgnoreEachOtherFallThrough) {
  physics.layers().SetIgnore(20, 23);
  Ground();
  GameObject* ball = Ball({0, 2, 0});
  // One second of fall is about 5 m, from y = 2 to about -3. Had the ground held the ball, it
  // would have stopped at 1.
  Frames(60);
  EXPECT_LT(ball->transform().position().y, -2);
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

// The two arrays are indexed by axis, 0 to 2 for x, y and z, and say which axes stay free under
// the given bits.
struct FreezeCase {
  const char* name;
  int constraints;
  bool moves[3];
  bool turns[3];
};

class FreezeTest : public DynamicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, ConstraintBitsFreezeTheirAxes) {
  const FreezeCase& c = GetParam();
  // The body has no gravity, so the velocities set below are all that moves it.
  GameObject* o = Make("Body", {0, 0, 0}, 20);
  o->AddComponent<SphereCollider>();
  Rigidbody* body = Body(o, false);
  body->constraints = c.constraints;
  body->velocity = {1, 1, 1};
  body->angularVelocity = {1, 1, 1};
  // With drag at zero, a free axis loses no spin to it during the ten steps.
  body->angularDrag = 0;
  // Ten steps at 1 m/s carry a free axis 10 / 60 = 0.167 m. A frozen axis was given the same
  // speed, yet must stay at exactly 0, not merely near it.
  Frames(10);
  const Vector3 p = o->transform().position();
  for (int axis = 0; axis < 3; ++axis) {
    if (c.moves[axis])
      EXPECT_NEAR(p[axis], 10.0f / 60, 1e-3f) << "axis " << axis;
    else
      EXPECT_EQ(p[axis], 0) << "axis " << axis;
    if (c.turns[axis])
      EXPECT_GT(std::abs(body->angularVelocity[axis]), 0.5f) << "axis " << axis;
    else
      EXPECT_EQ(body->angularVelocity[axis], 0) << "axis " << axis;
  }
  // The orientation can be compared with the identity only when all three turns are frozen, since
  // a turn about one free axis changes it.
  if (!c.turns[0] && !c.turns[1] && !c.turns[2]) {
    EXPECT_NEAR(math::Angle(o->transform().rotation(), Quaternion(1, 0, 0, 0)), 0, 1e-3f);
  }
}

// The bits are 2, 4 and 8 for position x, y and z, and 16, 32 and 64 for rotation x, y and z. Sums
// combine them: 2 + 16 + 32 + 64 = 114, and all six make 126.
INSTANTIATE_TEST_SUITE_P(
    Bits, FreezeTest,
    ::testing::Values(
        FreezeCase{"None", 0, {true, true, true}, {true, true, true}},
        FreezeCase{"PositionX", 2, {false, true, true}, {true, true, true}},
        FreezeCase{"PositionY", 4, {true, false, true}, {true, true, true}},
        FreezeCase{"PositionZ", 8, {true, true, false}, {true, true, true}},
        FreezeCase{"RotationX", 16, {true, true, true}, {false, true, true}},
        FreezeCase{"RotationY", 32, {true, true, true}, {true, false, true}},
        FreezeCase{"RotationZ", 64, {true, true, true}, {true, true, false}},
        FreezeCase{"PositionXAndAllRotation", 114, {false, true, true}, {false, false, false}},
        FreezeCase{"All", 126, {false, false, false}, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DynamicsTest, FallingUnitFrozenOnXAndRotationDropsStraight) {
  GameObject* unit = Make("Unit", {1, 0.5f, 0}, 8);
  unit->AddComponent<CapsuleCollider>();
  // Gravity is switched on from the start but has no effect while the body is kinematic, which the
  // exact comparison after five frames shows.
  Rigidbody* body = Body(unit, true, true);
  Frames(5);
  EXPECT_EQ(unit->transform().position(), Vector3(1, 0.5f, 0)) << "kinematic: gravity waits";
  // What a unit does when it drops through a hole.
  body->isKinematic = false;
  body->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
  // The speed of 3 along x must be swallowed by the frozen axis. Unfrozen, it would carry the unit
  // 1.5 m sideways in the half second below.
  body->velocity = {3, -4, 0};
  body->collisionDetectionMode = CollisionDetectionMode::Continuous;
  Frames(30);
  const Vector3 p = unit->transform().position();
  EXPECT_EQ(p.x, 1);
  // The starting speed alone takes it 2 m down, from 0.5 to -1.5, and gravity adds to that.
  EXPECT_LT(p.y, 0.5f - 4 * 0.5f);
  EXPECT_NEAR(math::Angle(unit->transform().rotation(), Quaternion(1, 0, 0, 0)), 0, 1e-3f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedSpeed;  // after one step of 1/60 s, for 10 units on a 2 kg body
};

class ForceTest : public DynamicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ForceModesScaleByMassAndStepAsTheySay) {
  GameObject* o = Make("Body", {0, 0, 0}, 20);
  o->AddComponent<SphereCollider>();
  Rigidbody* body = Body(o, false);
  body->mass = 2;
  // One step without a force, so the body has already been simulated with its mass of 2 when the
  // force arrives.
  Frames(1);
  body->AddForce({10, 0, 0}, GetParam().mode);
  Frames(1);
  EXPECT_NEAR(body->velocity.x, GetParam().expectedSpeed, 1e-3f);
  // A force that stayed on would be added again here: the Force case would go from 0.083 to 0.167.
  Frames(1);
  EXPECT_NEAR(body->velocity.x, GetParam().expectedSpeed, 1e-3f) << "forces last one step";
}

// Force divides by the mass and is applied over the step, 10 / 2 / 60 = 0.083. Acceleration leaves
// out the mass, 0.167, Impulse leaves out the step, 5, and VelocityChange leaves out both, 10.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 / 60},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f / 60},
                      ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct SweepCase {
  const char* name;
  CollisionDetectionMode mode;
  bool stopsAtTheWall;
};

class SweepTest : public DynamicsTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTest, ContinuousDetectionKeepsAFastBodyFromTunnelling) {
  // The wall is 5 cm thick, from x = 4.975 to 5.025.
  Box(Make("Wall", {5, 0, 0}, 0), {0.05f, 4, 4});
  GameObject* dart = Make("Dart", {0, 0, 0}, 0);
  dart->AddComponent<SphereCollider>()->radius = 0.1f;
  Rigidbody* body = Body(dart, false);
  body->collisionDetectionMode = GetParam().mode;
  // Steps of 2 m put the dart at x = 4 and then at 6. Its radius is 0.1, so it touches the wall at
  // neither place, and only a check of the path between them can stop it.
  body->velocity = {120, 0, 0};  // two metres a step, forty times the dart's size
  Frames(10);
  if (GetParam().stopsAtTheWall)
    EXPECT_LT(dart->transform().position().x, 5);
  else
    EXPECT_GT(dart->transform().position().x, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SweepTest,
    ::testing::Values(SweepCase{"Discrete", CollisionDetectionMode::Discrete, false},
                      SweepCase{"Continuous", CollisionDetectionMode::Continuous, true},
                      SweepCase{"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic,
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DynamicsTest, TorqueSpinsAndAngularVelocityReadsBack) {
  GameObject* o = Make("Body", {0, 0, 0}, 20);
  o->AddComponent<SphereCollider>();
  Rigidbody* body = Body(o, false);
  body->angularDrag = 0;
  // VelocityChange ignores inertia, so the body turns at exactly 2 rad/s whatever its collider's
  // shape.
  body->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
  Frames(30);
  EXPECT_NEAR(body->angularVelocity.y, 2, 1e-3f);
  // Half a second at 2 rad/s is 1 radian, about 57.3 degrees.
  EXPECT_NEAR(math::Angle(o->transform().rotation(), Quaternion(1, 0, 0, 0)),
              2 * 0.5f * math::Rad2Deg, 0.5f);
}

TEST_F(DynamicsTest, ScriptMovesTeleportDynamicBodiesAndTimeScaleZeroFreezesThem) {
  GameObject* ball = Ball({0, 10, 0});
  Frames(10);
  // The ball is dynamic and already falling, so physics has its own idea of where it is. A
  // position written by a script must win over that.
  ball->transform().localPosition = {5, 20, 0};
  Frames(1);
  EXPECT_NEAR(ball->transform().position().x, 5, 1e-4f);
  // Slightly below 20 shows that the fall goes on from the new place, and above 19.5 that no more
  // than a step's worth was added.
  EXPECT_LT(ball->transform().position().y, 20);
  EXPECT_GT(ball->transform().position().y, 19.5f);
  Time::timeScale = 0;
  const Vector3 held = ball->transform().position();
  Frames(5);
  // Compared exactly: with no time passing, not even a tiny drift is allowed.
  EXPECT_EQ(ball->transform().position(), held);
  Time::timeScale = 1;
}

TEST_F(DynamicsTest, KinematicBodyPushesADynamicOne) {
  GameObject* pusher = Make("Pusher", {-2, 0, 0}, 18);
  Box(pusher);
  Body(pusher, true);
  GameObject* crate = Make("Crate", {0, 0, 0}, 15);
  Box(crate);
  Rigidbody* crateBody = Body(crate, false);
  for (int i = 0; i < 60; ++i) {
    // The pusher's velocity is never set, so physics must derive it from the change of position
    // between steps.
    pusher->transform().localPosition.x += 2.0f / 60;
    world.Step();
  }
  // The faces are 1 m apart, which takes 30 frames to close. The other 30 push the crate through
  // up to another metre. The contact lasts, yet counts as one enter per side.
  EXPECT_GT(crate->transform().position().x, 0.5f) << "shoved along";
  EXPECT_GT(crateBody->velocity.x, 0);
  EXPECT_THAT(TakeJournal(), UnorderedElementsAre("Pusher hit Crate", "Crate hit Pusher"));
}

TEST_F(DynamicsTest, BodyWhoseColliderGrowsRestsOnItsNewSize) {
  Ground();
  GameObject* ball = Ball({0, 1, 0});
  Frames(60);
  ASSERT_NEAR(ball->transform().position().y, 1, 0.03f) << "resting on the ground";
  // The resting height becomes 0.5 + 1 = 1.5. The ball now reaches into the ground, and the solver
  // has to lift it out.
  ball->GetComponent<SphereCollider>()->radius = 1;
  Frames(90);
  EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.05f) << "pushed up by its larger self";
  // The radius of 1 times the scale of 0.5 is 0.5 again, so the ball settles back to y = 1.
  ball->transform().localScale = Vector3(0.5f);  // a scaled node shrinks it again
  Frames(90);
  EXPECT_NEAR(ball->transform().position().y, 1, 0.05f);
}

TEST_F(DynamicsTest, KinematicBodyMovedWhileNothingFellMeetsANewBodyAtItsTrueSpeed) {
  // For a while nothing in the world is dynamic, so nothing is solved; the pusher's motion
  // must still be known when a crate turns up in its way.
  GameObject* pusher = Make("Pusher", {-10, 0, 0}, 18);
  Box(pusher);
  Body(pusher, true);
  for (int i = 0; i < 240; ++i) {
    pusher->transform().localPosition.x += 2.0f / 60;  // 2 m/s, to x = -2 after 4 s
    world.Step();
  }
  // The pusher's right face is at -1.5 and the crate's left face at -1.475. One step covers 0.033
  // m, more than the gap of 0.025.
  GameObject* crate = Make("Crate", {-0.975f, 0, 0}, 15);  // touched in its first step
  Box(crate);
  Body(crate, false);
  for (int i = 0; i < 3; ++i) {
    pusher->transform().localPosition.x += 2.0f / 60;
    world.Step();
  }
  // Without a hit, lastCollision would hold nothing worth reading, so the test stops here.
  ASSERT_THAT(TakeJournal(), UnorderedElementsAre("Pusher hit Crate", "Crate hit Pusher"));
  const Collision& hit = crate->GetComponent<fltest::ContactLog>()->lastCollision;
  // Measured from x = -10, the first solved step would look like 8 m in 1/60 s, about 480 m/s.
  EXPECT_NEAR(hit.relativeVelocity.x, 2, 0.2f) << "the pusher's own speed, not a leap from x = -10";
}

}  // namespace
