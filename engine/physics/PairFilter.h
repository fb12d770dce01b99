#pragma once
// Decides which pairs of Bullet objects the broadphase tracks, from our own proxies instead of
// Bullet's group bits. Bullet's default drops static against kinematic, which would lose every
// trigger a kinematic unit runs through. Internal.
#include <btBulletCollisionCommon.h>

namespace fl {

class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace fl
