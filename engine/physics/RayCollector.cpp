#include "engine/physics/RayCollector.h"

#include <LinearMath/btAabbUtil2.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/Rigidbody.h"

namespace fl {

RayCollector::RayCollector(const btVector3& from, const btVector3& to, int layerMask,
                           bool includeTriggers, std::vector<RaycastHit>* all)
    : from_(from), to_(to), mask_(uint32_t(layerMask)), triggers_(includeTriggers), all_(all) {
  // The ray as the broadphase walks its bounds with it.
  btVector3 direction = to - from;
  direction.normalize();
  for (int i = 0; i < 3; ++i) {
    inverse_[i] =
        direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
    signs_[i] = inverse_[i] < btScalar(0);
  }
  reach_ = direction.dot(to - from);
}

bool RayCollector::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const PhysicsProxy* p = PhysicsProxy::Of(object);
  if (!p || (p->filter.trigger && !triggers_)) return false;
  if ((p->filter.layers & mask_) == 0) return false;
  if (p->kind == PhysicsProxy::Kind::Collider && static_cast<const ColliderProxy*>(p)->fitted)
    return CrossesExactBounds(*object);
  return true;
}

bool RayCollector::CrossesExactBounds(const btCollisionObject& object) const {
  // A collider resized since it last moved answers as one just come into physics, whose bounds
  // in the broadphase are exact: Bullet's ray test is a few millimetres generous at a box's
  // edge, and only exact bounds keep a ray that passes just beside it from hitting it.
  btVector3 bounds[2];
  object.getCollisionShape()->getAabb(object.getWorldTransform(), bounds[0], bounds[1]);
  btScalar entry = 1;
  return btRayAabb2(from_, inverse_, signs_, bounds, entry, 0, reach_);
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
  // Of hits at the same distance (a ray down onto the seam of two floors) the collider
  // registered first wins, not the one the broadphase happened to reach first. Bullet only
  // reports a hit nearer than the closest so far, so that stays the whole ray.
  const btScalar fraction = result.m_hitFraction;
  if (hit &&
      (fraction > nearestFraction_ || (fraction == nearestFraction_ && c->serial > nearestSerial_)))
    return m_closestHitFraction;
  hit = true;
  nearest = Make(*c, fraction, normal);
  nearestFraction_ = fraction;
  nearestSerial_ = c->serial;
  m_collisionObject = result.m_collisionObject;
  return m_closestHitFraction;
}

}  // namespace fl
