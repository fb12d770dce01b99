// A steady stream of colliding particles takes no memory from the heap once it has warmed up:
// every buffer (particles, events, the step's scratch lists) keeps its storage from frame to
// frame. The program counts every allocation (tests/support/AllocationCounter).

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/fx/FxFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

class Listener : public fl::Behaviour {
  FL_TYPE(Listener, fl::Behaviour)
 public:
  std::vector<fl::ParticleCollisionEvent> events;
  int heard = 0;
  void OnParticleCollision(fl::GameObject& other) override {
    heard += GetComponent<fl::ParticleSystem>()->GetCollisionEvents(other, events);
  }
};
FL_DEFINE_TYPE(Listener)

using fltest::FxTest;

TEST_F(FxTest, AWarmedUpStreamOfCollidingParticlesAllocatesNothing) {
  fl::PhysicsWorld::Install(world);
  fl::GameObject* floor = world.CreateObject("Floor");
  floor->transform().localPosition = {0, -0.5f, 0};
  floor->AddComponent<fl::BoxCollider>()->size = {20, 1, 20};
  emitter->transform().localPosition = {0, 1, 0};
  emitter->transform().localRotation = fl::math::Euler(-90, 0, 0);
  auto* listener = emitter->AddComponent<Listener>();
  system->startLifetime = 1.5f;
  system->rateOverTime = 400;
  system->gravityModifier = 1;
  system->startSpeed = 3;
  system->shape.type = fl::ParticleShape::Type::Cone;
  system->collision.enabled = true;
  system->collision.sendCollisionMessages = true;
  system->Play();
  Frames(180);
  auto& fx = *world.GetSystem<fl::FxSystem>();
  const long before = fltest::AllocationCount();
  for (int i = 0; i < 60; ++i)
    fx.Step(kFrame);
  EXPECT_EQ(fltest::AllocationCount() - before, 0);
  EXPECT_GT(system->particleCount(), 500);
  EXPECT_GT(listener->heard, 0) << "the particles did hit the floor meanwhile";
}

}  // namespace
