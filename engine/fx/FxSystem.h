#pragma once
// The particles of one World: every active, enabled ParticleSystem, stepped once a frame in the
// effects phase on scaled time, and the list the renderer draws from. Made on demand by the first
// system that becomes active (World::AddSystem<FxSystem>()); systems leave it when they are
// deactivated, disabled or destroyed.
//
// A step first moves every system, casting the particles' moves against the world's physics in
// one batch (the colliders cannot move meanwhile, since no game code runs), and only then sends
// OnParticleCollision for the collision events it recorded: to the behaviours of the object hit,
// with the system's object, and to the behaviours of the system's object, with the object hit;
// per system, once per object hit, in the order of their first hits. A handler may disable or
// destroy anything: before every call the system and the object hit are checked again, disabled
// behaviours are skipped and exceptions are reported like those of any handler.
#include <vector>

#include "engine/core/FramePhases.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"

namespace fl {

class GameObject;
class ParticleSystem;
class World;

class FxSystem final : public WorldSystem {
 public:
  // Gravity for worlds without physics.
  static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};

  explicit FxSystem(World& world);
  ~FxSystem() override;

  // The effects-phase hook; tests call it directly.
  void Step(float dt);

  // The systems being stepped and drawn (none inactive), in no particular order.
  const std::vector<ParticleSystem*>& systems() const { return systems_; }
  size_t particleCount() const;

 private:
  friend class ParticleSystem;
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  void Dispatch();
  void DispatchFor(ObjectId system);
  // OnParticleCollision(about) on every live behaviour of `to`, while `system` stays live.
  void Send(ObjectId to, ObjectId about, ObjectId system);
  static bool Live(ObjectId object);

  World& world_;
  std::vector<ParticleSystem*> systems_;
  std::vector<ObjectId> withEvents_;  // systems that recorded events this step
  std::vector<ObjectId> hitObjects_;  // scratch: the objects one system hit
  std::vector<ObjectId> receivers_;   // scratch: behaviours of one object
  PhaseHook hook_;
};

}  // namespace fl
