/*
 * Forwards static calls to the physics of the current world, looked up afresh on each call, so
 * nothing is cached when worlds change. Without physics, queries come back empty and changes to
 * layer pairs are dropped.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"

namespace fl {

PhysicsWorld* Physics::Current() {
  return World::HasCurrent() ? PhysicsWorld::Find(World::Current()) : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction,
                                           float maxDistance, int layerMask, bool includeTriggers) {
  PhysicsWorld* p = Current();
  if (!p) return std::nullopt;
  return p->Raycast(origin, direction, maxDistance, layerMask, includeTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            bool includeTriggers) {
  std::vector<RaycastHit> hits;
  if (PhysicsWorld* p = Current())
    p->RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers, hits);
  return hits;
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& rotation, int layerMask,
                                           bool includeTriggers) {
  std::vector<Collider*> results;
  if (PhysicsWorld* p = Current())
    p->OverlapBox(center, halfExtents, rotation, layerMask, includeTriggers, results);
  return results;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Changes the matrix of the current world only; another world's physics needs its own call.
  if (PhysicsWorld* p = Current()) p->layers().SetIgnore(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* p = Current();
  // Without physics nothing counts as ignored. A layer out of range does count as ignored, because
  // Collides is false for it: 40 against 0 gives true.
  return p && !p->layers().Collides(a, b);
}

}  // namespace fl
