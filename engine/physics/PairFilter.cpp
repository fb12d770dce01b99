/*
 * Fetches the proxy behind each object and lets their filters decide; an object without a proxy
 * pairs with nothing.
 */
#include "engine/physics/PairFilter.h"

#include "engine/physics/PhysicsProxy.h"

namespace fl {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const PhysicsProxy* pa = PhysicsProxy::Of(static_cast<btCollisionObject*>(a->m_clientObject));
  const PhysicsProxy* pb = PhysicsProxy::Of(static_cast<btCollisionObject*>(b->m_clientObject));
  return pa && pb && pa->filter.PairsWith(pb->filter);
}

}  // namespace fl
