/*
 * Runs Bullet's closest-points algorithm once for a pair and boils its points down to yes or no. A
 * pair for which the dispatcher finds no algorithm counts as not touching.
 */
#include "engine/physics/ClosestPointsTouch.h"

#include <btBulletCollisionCommon.h>

namespace fl {

namespace {
// Hears the points of one closest-points test; one at distance <= 0 means the shapes touch.
class TouchResult final : public btManifoldResult {
 public:
  TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
      : btManifoldResult(a, b) {
    m_closestPointDistanceThreshold = 0;
  }
  void addContactPoint(const btVector3&, const btVector3&, btScalar distance) override {
    if (distance <= 0) touching = true;
  }
  bool touching = false;
};
}  // namespace

bool ClosestPointsTouch(btDispatcher& dispatcher, const btDispatcherInfo& info,
                        const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
  btCollisionAlgorithm* algorithm =
      dispatcher.findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
  if (!algorithm) return false;
  TouchResult result(&a, &b);
  algorithm->processCollision(&a, &b, info, &result);
  // The algorithm lives in memory handed out by the dispatcher, so it is destroyed by hand and its
  // memory given back there; a plain delete would not match.
  algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(algorithm);
  return result.touching;
}

}  // namespace fl
