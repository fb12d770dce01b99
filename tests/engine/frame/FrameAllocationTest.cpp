// A frame of the engine allocates nothing once the world is under way: physics sync and step,
// the exact overlap tests, the contact diffing and messages, routines waiting every kind of wait
// and awaiting sub-routines, and the behaviour passes. Every heap allocation of this program,
// ours and Bullet's, is counted.
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/AllocationCounter.h"

namespace {
size_t bullets = 0;

void* BulletAlloc(size_t size) {
  ++bullets;
  return std::malloc(size);
}
void BulletFree(void* p) {
  std::free(p);
}

using namespace fl;

// Counts what it hears, without keeping anything.
struct Heard {
  int enters = 0, exits = 0, hits = 0, updates = 0, resumes = 0;
};

class Counter : public Behaviour, public Heard {
  FL_TYPE(Counter, Behaviour)
 public:
  void Update() override { ++updates; }
  void LateUpdate() override { ++updates; }
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
  void OnCollisionEnter(Collision&) override { ++hits; }

  Routine EveryFrame() {
    while (true) {
      ++resumes;
      co_await NextFrame();
    }
  }
  Routine Timed() {
    while (true) {
      co_await Seconds(0.1f);
      co_await RealSeconds(0.05f);
      co_await EndOfFrame();
      ++resumes;
    }
  }
  Routine Nested() {
    while (true)
      co_await EveryOther();
  }
  Routine EveryOther() {
    co_await NextFrame();
    co_await NextFrame();
    ++resumes;
  }
};
FL_DEFINE_TYPE(Counter)

class FrameAllocationTest : public ::testing::Test {
 protected:
  void SetUp() override { btAlignedAllocSetCustom(BulletAlloc, BulletFree); }
  void TearDown() override { btAlignedAllocSetCustom(nullptr, nullptr); }

  // A running level in small: units in a line with trigger capsules on kinematic bodies, running
  // forward through trigger zones and swaying, every unit pulsing in turn, with routines of
  // every kind; with `balls`, also bodies that keep falling onto the ground, into the units.
  void BuildLevel(int ballCount, float fixedStep = 0) {
    PhysicsWorld::Install(world).fixedStep = fixedStep;
    GameObject* ground = world.CreateObject("Ground");
    ground->AddComponent<BoxCollider>()->size = {20, 1, 200};
    for (int i = 0; i < 16; ++i) {
      GameObject* zone = world.CreateObject("Zone");
      zone->layer = 15;
      zone->transform().localPosition = {0, 1, 5.0f * float(i)};
      auto* box = zone->AddComponent<BoxCollider>();
      box->size = {1, 1, 0.5f};
      box->isTrigger = true;
      zone->AddComponent<Counter>();
    }
    for (int i = 0; i < 50; ++i) {
      GameObject* unit = world.CreateObject("Unit");
      unit->layer = 8;
      auto* capsule = unit->AddComponent<CapsuleCollider>();
      capsule->isTrigger = true;
      capsule->radius = 0.3f;
      capsule->height = 0.8f;
      unit->AddComponent<Rigidbody>()->isKinematic = true;
      Counter* counter = unit->AddComponent<Counter>();
      counter->StartCoroutine(counter->EveryFrame());
      counter->StartCoroutine(counter->Timed());
      counter->StartCoroutine(counter->Nested());
      units.push_back(&unit->transform());
    }
    for (int i = 0; i < ballCount; ++i) {
      GameObject* ball = world.CreateObject("Ball");
      ball->AddComponent<SphereCollider>()->radius = 0.5f;
      ball->AddComponent<Rigidbody>();
      ball->AddComponent<Counter>();
      balls.push_back(&ball->transform());
    }
  }

  // Everything repeats every kPeriod frames (the column runs round an 80 m track, sways, pulses,
  // and the balls are dropped again from rest), so two periods reach every working size.
  static constexpr int kPeriod = 400;
  void Frame() {
    ++frame;
    const float pi = 3.14159265f;
    for (size_t i = 0; i < units.size(); ++i) {
      const float z = std::fmod(0.8f * float(i) + 0.2f * float(frame % kPeriod), 80.0f);
      const float x = 0.5f * std::sin(2 * pi * float(frame % 100) / 100 + float(i));
      units[i]->localPosition = {x, 1, z};
      const int beat = (frame + int(i)) % 20;
      units[i]->localScale = Vector3(1 + 0.05f * float(beat < 10 ? beat : 0));
    }
    for (size_t i = 0; i < balls.size(); ++i)
      if (frame % 100 == int(33 * i)) {
        balls[i]->localPosition = {2.0f * float(i) - 2, 4, 20};
        balls[i]->localRotation = Quaternion(1, 0, 0, 0);
        auto* body = balls[i]->gameObject().GetComponent<Rigidbody>();
        body->velocity = body->angularVelocity = Vector3(0);
      }
    world.Step();
  }

  World world;
  std::vector<Transform*> units, balls;
  int frame = 0;

  // Runs two periods to let every vector reach its working size and every pool fill, then counts
  // the allocations of two more.
  void CountFrames() {
    for (int i = 0; i < 2 * kPeriod; ++i)
      Frame();
    const long oursBefore = fltest::AllocationCount();
    const size_t bulletsBefore = bullets;
    for (int i = 0; i < 2 * kPeriod; ++i)
      Frame();
    oursCounted = size_t(fltest::AllocationCount() - oursBefore);
    bulletsCounted = bullets - bulletsBefore;
  }
  // What the frames did, summed over every object.
  Heard Sum() const {
    Heard sum;
    for (const auto& o : world.objects())
      if (auto* c = o->GetComponent<Counter>()) {
        sum.enters += c->enters;
        sum.exits += c->exits;
        sum.hits += c->hits;
        sum.resumes += c->resumes;
      }
    return sum;
  }

  size_t oursCounted = 0, bulletsCounted = 0;
};

TEST_F(FrameAllocationTest, ARunningColumnFrameAsksTheHeapForNothing) {
  BuildLevel(0);
  CountFrames();
  EXPECT_EQ(oursCounted, 0u) << "our allocations in 800 frames";
  EXPECT_EQ(bulletsCounted, 0u) << "Bullet's allocations in 800 frames";
  const Heard heard = Sum();
  EXPECT_GT(heard.enters, 1000) << "the frames did the work they stand for";
  EXPECT_GT(heard.exits, 1000);
  EXPECT_GT(heard.resumes, 50 * 1600);
}

TEST_F(FrameAllocationTest, WithBodiesFallingOurPartStillAsksForNothing) {
  BuildLevel(3);
  CountFrames();
  EXPECT_EQ(oursCounted, 0u) << "our allocations in 800 frames";
  // Bullet's narrowphase keeps a heap list per new contact pair of two bodies' compounds; that
  // is its own, and only while bodies fall.
  RecordProperty("bullet_allocations", int(bulletsCounted));
  const Heard heard = Sum();
  EXPECT_GT(heard.hits, 10);
  EXPECT_GT(heard.enters, 1000);
}

// The game's steps, every other frame, with the bodies falling between them drawn where they
// are headed, and a unit thrown with nothing solid left, coasting outside Bullet.
TEST_F(FrameAllocationTest, AtTheGamesFixedStepsOurPartAsksForNothing) {
  BuildLevel(3, 1.0f / 30);
  GameObject* thrown = world.CreateObject("Thrown");
  thrown->AddComponent<Rigidbody>()->useGravity = false;
  thrown->GetComponent<Rigidbody>()->velocity = {0, 0, 0.01f};
  CountFrames();
  EXPECT_EQ(oursCounted, 0u) << "our allocations in 800 frames";
  EXPECT_GT(thrown->transform().position().z, 0.1f) << "it coasted";
  const Heard heard = Sum();
  EXPECT_GT(heard.hits, 10);
  EXPECT_GT(heard.enters, 1000);
}

}  // namespace
