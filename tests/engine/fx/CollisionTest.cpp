/*
 * Drives a particle system against a box floor and checks hits, messages, bounces, filters and the
 * reach of the collision query. The shared fixture sets up the geometry and puts a journaling
 * behaviour on both the floor and the emitter; a test then adjusts the system, emits by hand, runs
 * a number of frames and reads back the journal, the recorded events or the particle itself.
 * Changes to the settings have to come before the frames that carry the particle to the floor.
 * Frame counts follow from the distance and the speed, so altering either one shifts the moment of
 * the hit in many tests.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/fx/FxFixture.h"

using fl::GameObject;
using fl::ParticleCollisionEvent;
using fl::ParticleSystem;
using fl::Vector3;

namespace {

// Writes every OnParticleCollision it gets into a shared journal ("<own> <- <other>: <events>"),
// reading the events back as a handler would: from the system on whichever side it is.
class ParticleLog : public fl::Behaviour {
  FL_TYPE(ParticleLog, fl::Behaviour)
 public:
  // Static, so that entries from several objects land in one list in the order of the calls. That
  // order is part of what the tests compare.
  static inline std::vector<std::string> journal;
  // Overwritten at each message, so after a run it holds the events of the last call only.
  static inline std::vector<ParticleCollisionEvent> lastEvents;
  // Optional extra step for a test, run after the entry is written, so a handler that throws still
  // leaves its line in the journal.
  std::function<void(GameObject& other)> then;

  void OnParticleCollision(GameObject& other) override {
    // Null on the floor, which has no system of its own. The log then asks the other object's
    // system for the events that concern its own object.
    const ParticleSystem* own = GetComponent<ParticleSystem>();
    const int n =
        own ? own->GetCollisionEvents(other, lastEvents)
            : other.GetComponent<ParticleSystem>()->GetCollisionEvents(gameObject(), lastEvents);
    journal.push_back(gameObject().name + " <- " + other.name + ": " + std::to_string(n));
    if (then) then(other);
  }
};
FL_DEFINE_TYPE(ParticleLog)

constexpr int kSurface = 9;
// At 60 frames a second this is 0.1 per frame, so the drop of 1.95 takes 19.5 frames.
constexpr float kSpeed = 6;

// A particle system 1.95 above a floor whose top is at y = 0, spraying straight down (its forward
// pitched to the ground) at 6 per second: each particle meets the floor half-way through its 20th
// frame.
class ParticleCollisionTest : public fltest::FxTest {
 protected:
  ParticleCollisionTest() {
    // The lists are static and outlive a test, so entries of an earlier test would show up in this
    // one without the two clears.
    ParticleLog::journal.clear();
    ParticleLog::lastEvents.clear();
    fl::PhysicsWorld::Install(world);
    floor = world.CreateObject("Floor");
    floor->layer = kSurface;
    // The box is 1 high and centred on the object, so its top lies at -0.5 + 0.5 = 0.
    floor->transform().localPosition = {0, -0.5f, 0};
    box = floor->AddComponent<fl::BoxCollider>();
    box->size = {10, 1, 10};
    floor->AddComponent<ParticleLog>();
    emitter->transform().localPosition = {0, 1.95f, 0};
    emitter->transform().localRotation = fl::math::Euler(90, 0, 0);
    emitter->AddComponent<ParticleLog>();
    system->shape.type = fl::ParticleShape::Type::Cone;
    // With no spread the particles keep to the forward direction, which makes the point and frame
    // of the hit predictable.
    system->shape.angle = 0;
    system->startSpeed = kSpeed;
    system->collision.enabled = true;
    // The layer is an index while the filter is a bit mask, so layer 9 becomes 1 << 9 = 512.
    system->collision.collidesWith = 1 << kSurface;
    system->collision.sendCollisionMessages = true;
  }

  GameObject* floor;
  fl::BoxCollider* box;
};

TEST_F(ParticleCollisionTest, AHitIsRecordedWhereTheParticleMeetsTheBoxAndReachesBothObjects) {
  system->Emit(1);
  // After 19 frames the particle has fallen 1.9 and is still 0.05 above the floor; the next step
  // of 0.1 crosses the top.
  Frames(19);
  EXPECT_TRUE(ParticleLog::journal.empty());
  EXPECT_TRUE(system->collisionEvents().empty());
  Frames(1);

  ASSERT_EQ(system->collisionEvents().size(), 1u);
  const ParticleCollisionEvent& e = system->collisionEvents()[0];
  EXPECT_NEAR(glm::length(e.intersection - Vector3(0, 0, 0)), 0, 1e-3f) << "on the top face";
  EXPECT_NEAR(glm::length(e.normal - Vector3(0, 1, 0)), 0, 1e-4f);
  // The event carries the velocity from before the bounce, still pointing down at full speed.
  EXPECT_NEAR(glm::length(e.velocity - Vector3(0, -kSpeed, 0)), 0, 1e-3f);
  EXPECT_EQ(e.collider.get(), box);
  EXPECT_EQ(e.gameObject.get(), floor);
  EXPECT_EQ(ParticleLog::journal,
            (std::vector<std::string>{"Floor <- Emitter: 1", "Emitter <- Floor: 1"}));

  // Starts with one stale entry, so the check for emptiness shows that the call replaces the
  // contents of the list even when there is nothing to report.
  std::vector<ParticleCollisionEvent> none{ParticleCollisionEvent{}};
  EXPECT_EQ(system->GetCollisionEvents(*emitter, none), 0) << "nothing hit the emitter";
  EXPECT_TRUE(none.empty());
  Frames(1);
  EXPECT_TRUE(system->collisionEvents().empty()) << "kept for one step";
}

// The three particles start together and land in the same frame, so their events are gathered into
// one call per object instead of three.
TEST_F(ParticleCollisionTest, OneMessagePerObjectHitWithAllItsEvents) {
  system->Emit(3);
  Frames(20);
  EXPECT_EQ(system->collisionEvents().size(), 3u);
  EXPECT_EQ(ParticleLog::journal,
            (std::vector<std::string>{"Floor <- Emitter: 3", "Emitter <- Floor: 3"}));
}

// One set of collision settings and the outcome expected on the frame of the hit.
struct BounceCase {
  const char* name;
  float bounce, dampen, lifetimeLoss;
  bool survives;
  // Not read when the particle dies, which is why the last case can leave it empty.
  Vector3 velocityAfter;  // world
};
// Lets GoogleTest print the case by its name in failure output instead of as raw bytes.
void PrintTo(const BounceCase& c, std::ostream* os) {
  *os << c.name;
}

class ParticleBounceTest : public ParticleCollisionTest,
                           public ::testing::WithParamInterface<BounceCase> {};

TEST_P(ParticleBounceTest, AtAHitTheParticleBouncesOrDies) {
  const BounceCase& c = GetParam();
  system->collision.bounce = c.bounce;
  system->collision.dampen = c.dampen;
  system->collision.lifetimeLoss = c.lifetimeLoss;
  system->Emit(1);
  Frames(20);
  ASSERT_EQ(system->collisionEvents().size(), 1u) << "the hit is recorded either way";
  ASSERT_EQ(system->particleCount(), c.survives ? 1 : 0);
  // A dead particle has left the list, so there is no element 0 to look at below.
  if (!c.survives) return;
  const auto& p = system->particles()[0];
  // The particle's velocity is kept in the emitter's rotated frame; turning it by the emitter's
  // rotation makes it comparable with the world velocity of the case.
  const Vector3 velocity = emitter->transform().rotation() * p.velocity;
  EXPECT_NEAR(glm::length(velocity - c.velocityAfter), 0, 1e-3f);
  EXPECT_GE(WorldPosition(0).y, 0) << "put back on the surface";
  // The hit comes half-way through the step. Travelling the other half at full bounce would put
  // the particle at 0.05, so this bound also shows that the rest of the move is dropped.
  EXPECT_LT(WorldPosition(0).y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Fx, ParticleBounceTest,
    ::testing::Values(BounceCase{"FullBounce", 1, 0, 0, true, {0, kSpeed, 0}},
                      BounceCase{"HalfBounce", 0.5f, 0, 0, true, {0, kSpeed / 2, 0}},
                      BounceCase{"DampenedBounce", 1, 0.25f, 0, true, {0, kSpeed * 0.75f, 0}},
                      BounceCase{"NoBounceStops", 0, 0, 0, true, {0, 0, 0}},
                      BounceCase{"LosesSomeLifetime", 1, 0, 0.5f, true, {0, kSpeed, 0}},
                      BounceCase{"LosesAllItsLifetime", 1, 0, 1, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The loss is a share of the starting lifetime. At the hit 20 of 60 frames are used up and 30 more
// are taken away, so about 10 remain: alive 9 frames later, gone after 11. Checking on both sides
// of the 10th keeps rounding out of the result.
TEST_F(ParticleCollisionTest, LifetimeLostAtAHitShortensTheParticlesLife) {
  system->startLifetime = 1;
  system->collision.lifetimeLoss = 0.5f;
  system->Emit(1);
  Frames(20);
  ASSERT_EQ(system->particleCount(), 1);
  Frames(9);
  EXPECT_EQ(system->particleCount(), 1);
  Frames(2);
  EXPECT_EQ(system->particleCount(), 0) << "half a second of life left after the hit";
}

struct FilterCase {
  const char* name;
  // Runs after the fixture has set everything up, so a case only states what it changes.
  std::function<void(ParticleSystem&, fl::BoxCollider&)> setUp;
  bool hits;
};
void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << c.name;
}

class ParticleFilterTest : public ParticleCollisionTest,
                           public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ParticleFilterTest, OnlyTheLayersOfTheMaskAndTriggersWhenAskedAreHit) {
  const FilterCase& c = GetParam();
  c.setUp(*system, *box);
  system->Emit(1);
  // Without a hit the particle is at 1.95 - 2.5 = -0.55 by now, so its height tells clearly
  // whether the floor stopped it.
  Frames(25);
  // A hit writes two entries, one from the floor's log and one from the emitter's.
  EXPECT_EQ(ParticleLog::journal.size(), c.hits ? 2u : 0u);
  EXPECT_EQ(WorldPosition(0).y >= 0, c.hits) << "stopped by the floor, or through it";
}

INSTANTIATE_TEST_SUITE_P(
    Fx, ParticleFilterTest,
    ::testing::Values(
        FilterCase{"ItsLayer", [](ParticleSystem&, fl::BoxCollider&) {}, true},
        FilterCase{"AMaskWithoutItsLayer",
                   [](ParticleSystem& s, fl::BoxCollider&) {
                     // Every layer except the floor's.
                     s.collision.collidesWith = ~(1 << kSurface);
                   },
                   false},
        FilterCase{"CollisionsOff",
                   [](ParticleSystem& s, fl::BoxCollider&) { s.collision.enabled = false; }, false},
        FilterCase{"ATriggerLeftOut",
                   [](ParticleSystem&, fl::BoxCollider& b) { b.isTrigger = true; }, false},
        FilterCase{"ATriggerLetIn",
                   [](ParticleSystem& s, fl::BoxCollider& b) {
                     b.isTrigger = true;
                     // The box is a trigger on the floor's layer, so both this flag and the mask
                     // have to let it through.
                     s.collision.collidesWithTriggers = true;
                   },
                   true},
        FilterCase{"ADisabledCollider",
                   [](ParticleSystem&, fl::BoxCollider& b) { b.SetEnabled(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Turning messages off also leaves the event list empty, while the collision itself still acts on
// the particle.
TEST_F(ParticleCollisionTest, WithoutMessagesTheParticleStillBouncesButNothingIsSent) {
  system->collision.sendCollisionMessages = false;
  system->Emit(1);
  Frames(20);
  EXPECT_TRUE(system->collisionEvents().empty());
  EXPECT_TRUE(ParticleLog::journal.empty());
  EXPECT_LT(system->particles()[0].velocity.z, 0) << "bounced back up (local +z points down)";
}

TEST_F(ParticleCollisionTest, DisabledBehavioursAreSkippedAndAThrowingOneIsReported) {
  // The floor now has three logs, in this order: the fixture's own, the thrower and a plain one.
  // The plain one must still get its message after the throw.
  auto* thrower = floor->AddComponent<ParticleLog>();
  thrower->then = [](GameObject&) { throw std::runtime_error("sprinkle fault"); };
  auto* after = floor->AddComponent<ParticleLog>();
  // GetComponent gives the first log here, the one the fixture added.
  floor->GetComponent<ParticleLog>()->SetEnabled(false);
  std::vector<std::string> reported;
  const int token =
      fl::Log::AddListener([&](const std::string& m, const std::string& where, fl::LogType t) {
        if (t == fl::LogType::Exception) reported.push_back(where + ": " + m);
      });
  system->Emit(1);
  Frames(20);
  // The listener holds a reference to the local list, so it has to be removed before the test
  // returns.
  fl::Log::RemoveListener(token);
  (void)after;
  EXPECT_EQ(ParticleLog::journal,
            (std::vector<std::string>{"Floor <- Emitter: 1", "Floor <- Emitter: 1",
                                      "Emitter <- Floor: 1"}))
      << "the first log is disabled; the thrower wrote before throwing";
  EXPECT_EQ(reported, (std::vector<std::string>{"OnParticleCollision: sprinkle fault"}));
}

TEST_F(ParticleCollisionTest, AHandlerThatDeactivatesTheSystemStopsItsMessages) {
  // For the floor's log the other object is the emitter. The floor is told first, so the emitter
  // is already inactive when its own turn would come and its message is dropped.
  floor->GetComponent<ParticleLog>()->then = [&](GameObject& other) { other.SetActive(false); };
  system->Emit(1);
  Frames(20);
  EXPECT_EQ(ParticleLog::journal, (std::vector<std::string>{"Floor <- Emitter: 1"}));
}

TEST_F(ParticleCollisionTest, ALocalSystemCollidesInTheWorldWhereItsParticlesAre) {
  // Scaled up and moved, the emitter's own frame differs from the world's: the hit must still be
  // found on the floor's top, under the emitter.
  emitter->transform().localPosition = {3, 3.9f, 1};
  // The scale also doubles the particle's speed in the world to 12 per second, or 0.2 per frame,
  // so a height of 3.9 again takes 19.5 frames. The floor reaches 5 to each side and still lies
  // under x = 3, z = 1.
  emitter->transform().localScale = {2, 2, 2};
  system->Emit(1);
  Frames(60);
  ASSERT_FALSE(ParticleLog::journal.empty());
  EXPECT_NEAR(glm::length(ParticleLog::lastEvents[0].intersection - Vector3(3, 0, 1)), 0, 1e-3f);
  EXPECT_GE(WorldPosition(0).y, 0);
}

// Far from anything it may hit, a system casts no rays at all (one box query around its moves
// stands in for them); these moves reach the floor only at their very end, or only once carried
// out of the emitter's own frame, so that box must cover exactly where the rays will go.
struct ReachCase {
  const char* name;
  fl::ParticleSimulationSpace space;
  // Uniform scale of the emitter, which stretches the moves of a local particle in the world.
  float scale;
  float speed;  // the move of the first frame ends 0.5 below the floor's top
};
void PrintTo(const ReachCase& c, std::ostream* os) {
  *os << c.name;
}

class ParticleReachTest : public ParticleCollisionTest,
                          public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ParticleReachTest, AMoveThatEndsInAColliderFarFromWhereItStartedIsHit) {
  const ReachCase& c = GetParam();
  // Away from the world's origin, so a box left in the emitter's frame would miss the floor.
  floor->transform().localPosition = {30, -0.5f, 20};
  emitter->transform().localPosition = {30, 1.95f, 20};
  emitter->transform().localScale = Vector3(c.scale);
  system->simulationSpace = c.space;
  system->startSpeed = c.speed;
  system->Emit(1);
  // A single frame covers the whole way, so the hit is found in this one move or not at all.
  Frames(1);
  ASSERT_EQ(system->collisionEvents().size(), 1u);
  EXPECT_NEAR(glm::length(system->collisionEvents()[0].intersection - Vector3(30, 0, 20)), 0,
              1e-3f);
}

// A speed of 2.45 * 60 moves the particle 2.45 in one frame, from 1.95 down to -0.5. The local
// case halves the speed because the scale of 2 doubles the move again; a query box that ignored
// the scale would end at 1.95 - 1.225 = 0.725 and miss the floor.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleReachTest,
    ::testing::Values(ReachCase{"World", fl::ParticleSimulationSpace::World, 1, 2.45f * 60},
                      ReachCase{"LocalScaledUp", fl::ParticleSimulationSpace::Local, 2,
                                2.45f * 60 / 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
