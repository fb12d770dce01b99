// What particles cost a frame: ten fountains, 5,000 particles alive between them, spraying onto a
// floor among a level's worth of other colliders (posts and trigger zones down a track), with
// collisions on (a ray per particle per frame, bounces, collision events and their messages) or
// off, or on with the fountains raised so high that nothing is within their particles' reach (a
// sprinkler's rain between the cones it falls on). Each iteration is one effects-phase step of 1/60
// s, after a warm-up that fills the fountains to their steady count.
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFountains = 10;
constexpr int kSurface = 9;

// Counts the messages, as a handler that reads its events would.
class EventReader : public fl::Behaviour {
  FL_TYPE(EventReader, fl::Behaviour)
 public:
  std::vector<fl::ParticleCollisionEvent> events;
  long read = 0;
  void OnParticleCollision(fl::GameObject& other) override {
    read += GetComponent<fl::ParticleSystem>()->GetCollisionEvents(other, events);
  }
};
FL_DEFINE_TYPE(EventReader)

struct Fountains {
  Fountains(int particles, int otherColliders, bool collide, float height)
      : physics(fl::PhysicsWorld::Install(world)) {
    fl::Random::InitState(fl::Random::kDefaultSeed);
    fl::GameObject* floor = world.CreateObject("Floor");
    floor->layer = kSurface;
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->AddComponent<fl::BoxCollider>()->size = {40, 1, 40};
    for (int i = 0; i < otherColliders; ++i) {  // posts and trigger zones, mostly out of reach
      fl::GameObject* post = world.CreateObject("Post");
      post->layer = i % 2 ? 15 : kSurface;
      post->transform().localPosition = {float(i % 7) * 3 - 9, 0.5f, 2.0f * float(i / 7) - 20};
      auto* box = post->AddComponent<fl::BoxCollider>();
      box->size = {0.5f, 1, 0.5f};
      box->isTrigger = i % 2 == 1;
    }
    const float lifetime = 2;
    for (int i = 0; i < kFountains; ++i) {
      fl::GameObject* o = world.CreateObject("Fountain");
      o->transform().localPosition = {float(i % 5) * 3 - 6, height, float(i / 5) * 3 - 1.5f};
      o->transform().localRotation = fl::math::Euler(-90, 0, 0);  // spraying up
      auto* s = o->AddComponent<fl::ParticleSystem>();
      s->startLifetime = lifetime;
      s->rateOverTime = float(particles) / kFountains / lifetime;
      s->maxParticles = particles / kFountains;
      s->startSpeed = 4;
      s->gravityModifier = 1;
      s->shape.type = fl::ParticleShape::Type::Cone;
      s->shape.angle = 30;
      s->shape.radius = 0.2f;
      s->colorOverLifetime = fl::ColorGradient::StartEnd({1, 1, 1, 1}, {1, 1, 1, 0});
      s->collision.enabled = collide;
      s->collision.collidesWith = 1 << kSurface;
      s->collision.bounce = 0.6f;
      s->collision.dampen = 0.1f;
      s->collision.sendCollisionMessages = true;
      o->AddComponent<EventReader>();
      s->Play();
    }
    fx = world.GetSystem<fl::FxSystem>();
    for (int i = 0; i < 180; ++i)
      world.Step();
  }

  fl::World world;
  fl::PhysicsWorld& physics;
  fl::FxSystem* fx = nullptr;
};

constexpr float kOverTheFloor = 3;
constexpr float kOutOfReach = 30;  // particles fall at most 20 in their 2 s

void Run(benchmark::State& state, bool collide, float height) {
  Fountains f(int(state.range(0)), int(state.range(1)), collide, height);
  size_t events = 0, frames = 0;
  for (auto _ : state) {
    f.fx->Step(kFrame);
    for (const fl::ParticleSystem* s : f.fx->systems())
      events += s->collisionEvents().size();
    ++frames;
  }
  state.counters["particles"] = double(f.fx->particleCount());
  state.counters["hitsPerFrame"] = double(events) / double(std::max<size_t>(frames, 1));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.fx->particleCount()));
}

void BM_ParticlesColliding(benchmark::State& state) {
  Run(state, true, kOverTheFloor);
}
void BM_ParticlesCollidingNothingInReach(benchmark::State& state) {
  Run(state, true, kOutOfReach);
}
void BM_ParticlesFlying(benchmark::State& state) {
  Run(state, false, kOverTheFloor);
}

// What a level's emitters cost a step: many small systems that stand still (the shakers and
// spouts along the lanes, some thirty particles each, falling in their own frame), where the
// work of each system around its particles counts as much as the particles.
void BM_StandingEmitters(benchmark::State& state) {
  fl::Random::InitState(fl::Random::kDefaultSeed);
  fl::World world;
  fl::PhysicsWorld::Install(world);
  const int emitters = int(state.range(0));
  for (int i = 0; i < emitters; ++i) {
    fl::GameObject* o = world.CreateObject("Shaker");
    o->transform().localPosition = {float(i % 4) * 2, 2, float(i / 4) * 3};
    o->transform().localRotation = fl::math::Euler(0, float(i) * 10, 0);
    auto* s = o->AddComponent<fl::ParticleSystem>();
    s->rateOverTime = 70;
    s->startLifetime = 0.45f;
    s->startSpeed = 1.5f;
    s->gravityModifier = 1;
    s->shape.type = fl::ParticleShape::Type::Box;
    s->shape.size = {1.4f, 1.4f, 0.02f};
    s->Play();
  }
  auto* fx = world.GetSystem<fl::FxSystem>();
  for (int i = 0; i < 60; ++i)
    world.Step();
  for (auto _ : state)
    fx->Step(kFrame);
  state.counters["particles"] = double(fx->particleCount());
  state.SetItemsProcessed(int64_t(state.iterations()) * emitters);
}
BENCHMARK(BM_StandingEmitters)->Arg(40)->Unit(benchmark::kMicrosecond);

// (particles alive, other colliders in the level)
BENCHMARK(BM_ParticlesColliding)
    ->Args({5000, 20})
    ->Args({5000, 300})
    ->Args({1000, 300})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesCollidingNothingInReach)->Args({5000, 300})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesFlying)->Args({5000, 300})->Unit(benchmark::kMicrosecond);

}  // namespace
