#pragma once
// The pairs of Bullet objects whose bounds overlap, as Bullet's world reads them (its pair
// cache), kept in order of the two objects' serials: the narrowphase, the islands and the
// trigger tests all visit pairs in that order, so it follows from which objects are there and
// never from the shape of the broadphase tree or the history of its updates.
//
// Nothing but PairSearch fills it, once a step (Replace); Bullet's own broadphase finds no pairs
// (TreeBroadphase). Bullet still takes out the pairs of an object leaving its world, and frees a
// pair's algorithm through it. Internal.
#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace fl {

class PairList final : public btOverlappingPairCache {
 public:
  // One pair a search found: `a` has the lower serial.
  struct Found {
    uint64_t serialA, serialB;
    btBroadphaseProxy* a;
    btBroadphaseProxy* b;
    bool operator<(const Found& o) const {
      return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
    }
  };

  // Makes the list exactly `found` (sorted, no repeats). A pair that stays keeps its algorithm
  // and with it its contact points; the others' algorithms go back to `dispatcher`.
  void Replace(const std::vector<Found>& found, btDispatcher* dispatcher);

  btBroadphasePair* getOverlappingPairArrayPtr() override { return &pairs_[0]; }
  const btBroadphasePair* getOverlappingPairArrayPtr() const override { return &pairs_[0]; }
  btBroadphasePairArray& getOverlappingPairArray() override { return pairs_; }
  int getNumOverlappingPairs() const override { return pairs_.size(); }
  void cleanOverlappingPair(btBroadphasePair& pair, btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                              btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                             btDispatcher* dispatcher) override;
  void processAllOverlappingPairs(btOverlapCallback* callback, btDispatcher* dispatcher) override;
  btBroadphasePair* findPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  // The search decides which pairs there are; nothing filters them again here.
  bool needsBroadphaseCollision(btBroadphaseProxy*, btBroadphaseProxy*) const override {
    return true;
  }
  btOverlapFilterCallback* getOverlapFilterCallback() override { return nullptr; }
  void setOverlapFilterCallback(btOverlapFilterCallback*) override {}
  bool hasDeferredRemoval() override { return false; }
  void setInternalGhostPairCallback(btOverlappingPairCallback*) override {}
  void sortOverlappingPairs(btDispatcher*) override {}

  static uint64_t SerialOf(const btBroadphaseProxy& proxy);

 private:
  // The first pair not ordered before the pair of these serials.
  int LowerBound(uint64_t serialA, uint64_t serialB) const;
  // Removes the pairs `remove` picks, keeping the order of the rest.
  template <class Pick>
  void RemoveWhere(Pick&& remove, btDispatcher* dispatcher);

  btBroadphasePairArray pairs_;
  btBroadphasePairArray next_;
};

}  // namespace fl
