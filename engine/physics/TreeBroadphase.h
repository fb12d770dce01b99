#pragma once
// Bullet's bounding volume trees (btDbvtBroadphase) kept for what they are good at, the queries:
// rays and box tests walk them. They find no pairs: PairSearch does, once a step, when Bullet
// asks for the pairs (calculateOverlappingPairs), into the pair list the trees were given as
// their pair cache.
//
// A step still does the trees' own upkeep as Bullet's would: a few rebalancing passes, and the
// objects that have not moved for a while go over to the tree of those that stand still.
// Internal.
#include <btBulletCollisionCommon.h>

namespace fl {

class PairList;
class PairSearch;

class TreeBroadphase final : public btDbvtBroadphase {
 public:
  TreeBroadphase(PairList& pairs, PairSearch& search);

  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

 private:
  void KeepTreesTidy();
  PairList& pairs_;
  PairSearch& search_;
};

}  // namespace fl
