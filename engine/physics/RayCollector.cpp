#include "engine/physics/RayCollector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/Rigidbody.h"

namespace fl {

RayCollector::RayCollector(const btVector3& from, const btVector3& to, int layerMask,
                           bool includeTriggers, std::vector<RaycastHit>* all)
    : from_(from), to_(to), mask_(uint32_t(layerMask)), triggers_(includeTriggers), all_(all) {}

bool RayCollector::needsCollision(btBroadphaseProxy* proxy) const {
  const PhysicsProxy* p = PhysicsProxy::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
  if (!p || (p->filter.trigger && !triggers_)) return false;
  return (p->filter.layers & mask_) != 0;
}

bool RayCollector::Accepts(const ColliderProxy& c) const {
  return (mask_ >> c.layer & 1u) && (triggers_ || !c.trigger);
}

RaycastHit RayCollector::Make(const ColliderProxy& c, btScalar fraction,
                              const btVector3& normal) const {
  RaycastHit h;
  h.point = bullet::FromBt(from_.lerp(to_, fraction));
  h.normal = bullet::FromBt(normal.length2() > 0 ? normal.normalized() : normal);
  h.distance = float((to_ - from_).length() * fraction);
  h.collider = c.owner;
  h.rigidbody = c.body ? c.body->owner : nullptr;
  h.transform = h.rigidbody ? &h.rigidbody->transform() : &c.owner->transform();
  return h;
}

btScalar RayCollector::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                       bool normalInWorld) {
  const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
  const ColliderProxy* c = ColliderAt(result.m_collisionObject, child);
  if (!c || !Accepts(*c)) return m_closestHitFraction;
  const btVector3 normal =
      normalInWorld
          ? result.m_hitNormalLocal
          : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
  if (all_) {
    all_->push_back(Make(*c, result.m_hitFraction, normal));
    m_collisionObject = result.m_collisionObject;
    return m_closestHitFraction;  // keep looking along the whole ray
  }
  if (hit && result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
  hit = true;
  nearest = Make(*c, result.m_hitFraction, normal);
  m_closestHitFraction = result.m_hitFraction;
  m_collisionObject = result.m_collisionObject;
  return m_closestHitFraction;
}

}  // namespace fl
