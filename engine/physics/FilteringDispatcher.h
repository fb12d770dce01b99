#pragma once
// Bullet's dispatcher with two of our rules on top. Trigger pairs get no contact generation
// here: their overlaps are tested exactly after the step. And once the contacts of a step are
// known, those between colliders whose layers ignore each other are dropped, and friction and
// bounciness are set from the two colliders' materials, so a body made of colliders on several
// layers or surfaces behaves per collider. Internal.
#include <btBulletCollisionCommon.h>

namespace fl {

class LayerMatrix;

class FilteringDispatcher final : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* config, const LayerMatrix& layers);

  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  void Refine(btPersistentManifold& manifold);
  const LayerMatrix& layers_;
};

}  // namespace fl
