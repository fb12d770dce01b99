// A steady stream of colliding particles takes no memory from the heap once it has warmed up:
// every buffer (particles, events, the step's scratch lists) keeps its storage from frame to
// frame. Counted by replacing the global allocation functions for this test program.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/fx/FxFixture.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
// The library allocates through these too (std::stable_sort's buffer): left to the runtime, its
// blocks would come back through the free() above, which the address sanitizer rightly reports.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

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
  const long before = allocations;
  for (int i = 0; i < 60; ++i)
    fx.Step(kFrame);
  EXPECT_EQ(allocations - before, 0);
  EXPECT_GT(system->particleCount(), 500);
  EXPECT_GT(listener->heard, 0) << "the particles did hit the floor meanwhile";
}

}  // namespace
