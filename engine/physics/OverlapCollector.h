#pragma once
// Gathers the colliders that touch a query's probe shape, each once, filtered per collider by
// layer mask and trigger switch. Internal.
#include <vector>

#include <btBulletCollisionCommon.h>

namespace fl {

class Collider;
class ColliderProxy;

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const btCollisionObject& probe, int layerMask, bool includeTriggers,
                   std::vector<Collider*>& results);

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA,
                           int indexA, const btCollisionObjectWrapper* b, int partB,
                           int indexB) override;

 private:
  const btCollisionObject& probe_;
  uint32_t mask_;
  bool triggers_;
  std::vector<Collider*>& results_;
};

}  // namespace fl
