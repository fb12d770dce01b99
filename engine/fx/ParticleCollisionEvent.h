#pragma once
// One particle meeting a collider, as a particle system's handlers read it back with
// ParticleSystem::GetCollisionEvents. A system keeps the events of its latest step, so they can
// be read until it steps again (the next frame's effects phase).
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace fl {

class Collider;
class GameObject;

struct ParticleCollisionEvent {
  Vector3 intersection{0, 0, 0};  // where the particle met the surface, in world space
  Vector3 normal{0, 1, 0};        // the surface's, pointing out towards the particle
  Vector3 velocity{0, 0, 0};      // the particle's as it arrived, world units per second
  Ref<Collider> collider;         // what it hit
  Ref<GameObject> gameObject;     // the collider's object: who gets OnParticleCollision
};

}  // namespace fl
