/*
 * Filters a contact query in two stages. needsCollision rejects whole Bullet objects by their
 * combined filter, then addSingleResult checks the one collider that was touched, since an object
 * may hold colliders on several layers. Results are appended to the caller's vector.
 */
#include "engine/physics/OverlapCollector.h"

#include <algorithm>

#include "engine/physics/ColliderProxy.h"

namespace fl {

OverlapCollector::OverlapCollector(const btCollisionObject& probe, int layerMask,
                                   bool includeTriggers, std::vector<Collider*>& results)
    : probe_(probe), mask_(uint32_t(layerMask)), triggers_(includeTriggers), results_(results) {}

bool OverlapCollector::needsCollision(btBroadphaseProxy* proxy) const {
  const PhysicsProxy* p = PhysicsProxy::Of(static_cast<btCollisionObject*>(proxy->m_clientObject));
  if (!p || (p->filter.trigger && !triggers_)) return false;
  return (p->filter.layers & mask_) != 0;
}

btScalar OverlapCollector::addSingleResult(btManifoldPoint& point,
                                           const btCollisionObjectWrapper* a, int, int indexA,
                                           const btCollisionObjectWrapper* b, int, int indexB) {
  if (point.getDistance() > 0) return 0;  // near, but not touching
  // Bullet may pass the probe on either side, so the other side is the one to look up.
  const bool probeIsA = a->getCollisionObject() == &probe_;
  const ColliderProxy* c = probeIsA ? ColliderAt(b->getCollisionObject(), indexB)
                                    : ColliderAt(a->getCollisionObject(), indexA);
  if (!c || !(mask_ >> c->layer & 1u) || (c->trigger && !triggers_)) return 0;
  // One collider can yield several contact points. The search covers what the vector held
  // beforehand too.
  if (std::find(results_.begin(), results_.end(), c->owner) == results_.end())
    results_.push_back(c->owner);
  return 0;
}

}  // namespace fl
