#include "engine/fx/FxSystem.h"

#include <algorithm>
#include <optional>

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace fl {

FxSystem::FxSystem(World& world) : world_(world) {
  hook_ =
      world.phases().Add(Phase::Effects, PhaseOrder::kSystem, [this] { Step(Time::deltaTime); });
}

FxSystem::~FxSystem() {
  for (ParticleSystem* s : systems_)
    s->fx_ = nullptr;
}

void FxSystem::Add(ParticleSystem& system) {
  system.fx_ = this;
  system.fxSlot_ = systems_.size();
  systems_.push_back(&system);
}

void FxSystem::Remove(ParticleSystem& system) {
  // The last one takes the gap: leaving costs the same however many systems there are.
  ParticleSystem* last = systems_.back();
  systems_[system.fxSlot_] = last;
  last->fxSlot_ = system.fxSlot_;
  systems_.pop_back();
  system.fx_ = nullptr;
}

size_t FxSystem::particleCount() const {
  size_t n = 0;
  for (const ParticleSystem* s : systems_)
    n += size_t(s->particleCount());
  return n;
}

void FxSystem::Step(float dt) {
  PhysicsWorld* physics = PhysicsWorld::Find(world_);
  const Vector3 gravity = physics ? physics->gravity() : kDefaultGravity;
  const bool casts = physics && std::any_of(systems_.begin(), systems_.end(), [](auto* s) {
                       return s->collision.enabled && s->particleCount() > 0;
                     });
  withEvents_.clear();
  {
    std::optional<PhysicsWorld::QueryBatch> batch;
    if (casts) batch.emplace(*physics);
    for (ParticleSystem* s : systems_) {
      s->Simulate(dt, gravity, physics);
      if (!s->collisionEvents().empty()) withEvents_.push_back(s->id());
    }
  }
  Dispatch();
}

bool FxSystem::Live(ObjectId id) {
  auto* o = static_cast<GameObject*>(Object::Resolve(id));
  return o && !o->destroyPending() && o->activeInHierarchy();
}

void FxSystem::Dispatch() {
  // Handlers may add systems (activating one), so walk the ids taken before any of them ran.
  for (ObjectId system : withEvents_)
    DispatchFor(system);
}

void FxSystem::DispatchFor(ObjectId id) {
  auto* system = static_cast<ParticleSystem*>(Object::Resolve(id));
  if (!system || !system->fx_) return;
  hitObjects_.clear();
  for (const ParticleCollisionEvent& e : system->collisionEvents())
    if (std::find(hitObjects_.begin(), hitObjects_.end(), e.gameObject.id()) == hitObjects_.end())
      hitObjects_.push_back(e.gameObject.id());
  const ObjectId own = system->gameObject().id();
  for (size_t i = 0; i < hitObjects_.size(); ++i) {
    const ObjectId hit = hitObjects_[i];
    Send(hit, own, id);
    Send(own, hit, id);
  }
}

void FxSystem::Send(ObjectId to, ObjectId about, ObjectId systemId) {
  auto* target = static_cast<GameObject*>(Object::Resolve(to));
  if (!target) return;
  receivers_.clear();
  for (const auto& c : target->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers_.push_back(b->id());
  for (ObjectId r : receivers_) {
    auto* system = static_cast<ParticleSystem*>(Object::Resolve(systemId));
    if (!system || !system->fx_ || !Live(about)) return;
    auto* b = static_cast<Behaviour*>(Object::Resolve(r));
    if (!b || !b->isActiveAndEnabled()) continue;
    auto* other = static_cast<GameObject*>(Object::Resolve(about));
    world_.Call<GameObject&>(*b, &Behaviour::OnParticleCollision, "OnParticleCollision", *other);
  }
}

}  // namespace fl
