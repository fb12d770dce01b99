#pragma once
// Finds the first solid thing a fast body's swept ball runs into during a sub-step. Bullet's
// own continuous detection only sweeps convex bodies, and ours are compounds, so we sweep them
// ourselves. Internal.
#include <btBulletCollisionCommon.h>

namespace fl {

class BodyProxy;

class SweepCollector final : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCollector(const BodyProxy& body, const btVector3& from, const btVector3& to);

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorld) override;

 private:
  const BodyProxy& body_;
};

}  // namespace fl
