#include "engine/physics/SweepCollector.h"

#include "engine/physics/BodyProxy.h"

namespace fl {

SweepCollector::SweepCollector(const BodyProxy& body, const btVector3& from, const btVector3& to)
    : ClosestConvexResultCallback(from, to), body_(body) {}

bool SweepCollector::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const PhysicsProxy* other = PhysicsProxy::Of(object);
  return other && object->hasContactResponse() && body_.filter.PairsWith(other->filter);
}

btScalar SweepCollector::addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                         bool normalInWorld) {
  const btVector3 normal =
      normalInWorld
          ? result.m_hitNormalLocal
          : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
  // Moving away from a surface, or along it, is never a tunnel.
  if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;
  return ClosestConvexResultCallback::addSingleResult(result, true);
}

}  // namespace fl
