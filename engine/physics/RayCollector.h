#pragma once
// Gathers the hits of one ray cast, filtered per collider by layer mask and trigger switch:
// the nearest one, or every one. Internal.
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/RaycastHit.h"

namespace fl {

class ColliderProxy;

class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  // With `all`, every hit goes into `hits`; otherwise only `nearest` is kept.
  RayCollector(const btVector3& from, const btVector3& to, int layerMask, bool includeTriggers,
               std::vector<RaycastHit>* all);

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override;

  bool hit = false;
  RaycastHit nearest;

 private:
  bool CrossesExactBounds(const btCollisionObject& object) const;
  bool Accepts(const ColliderProxy& collider) const;
  RaycastHit Make(const ColliderProxy& collider, btScalar fraction, const btVector3& normal) const;
  btVector3 from_, to_;
  uint32_t mask_;
  bool triggers_;
  std::vector<RaycastHit>* all_;
  btScalar nearestFraction_ = 1;
  uint64_t nearestSerial_ = 0;
  btVector3 inverse_;  // of the ray's direction, per axis
  unsigned int signs_[3];
  btScalar reach_;
};

}  // namespace fl
