// The pair list Bullet's world reads: always in order of the two objects' serials, a pair that
// stays from one search to the next keeps its algorithm (and with it the contact points the
// solver warms up from), and a pair that goes, or whose object leaves, gives its algorithm back.
#include "engine/physics/PairList.h"

#include <memory>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

using namespace fl;

namespace {

// Counts its own destruction, as the pair list must do it when it frees a pair's algorithm.
class CountedAlgorithm final : public btCollisionAlgorithm {
 public:
  CountedAlgorithm(const btCollisionAlgorithmConstructionInfo& info, int& freed)
      : btCollisionAlgorithm(info), freed_(freed) {}
  ~CountedAlgorithm() override { ++freed_; }
  void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*,
                        const btDispatcherInfo&, btManifoldResult*) override {}
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray&) override {}

 private:
  int& freed_;
};

class PairListTest : public ::testing::Test {
 protected:
  // Objects with serials 10, 20, 30 and 40, in that order.
  void SetUp() override {
    objects.reserve(4);  // they point at one another: they must not move
    for (uint64_t serial : {10, 20, 30, 40}) {
      auto& o = objects.emplace_back();
      o.proxy = std::make_unique<PhysicsProxy>(PhysicsProxy::Kind::Collider, physics, serial);
      o.object.setUserPointer(o.proxy.get());
      o.handle.m_clientObject = &o.object;
    }
  }
  btBroadphaseProxy* H(int serial) { return &objects[size_t(serial / 10 - 1)].handle; }
  PairList::Found F(int a, int b) { return {uint64_t(a), uint64_t(b), H(a), H(b)}; }
  std::vector<std::pair<uint64_t, uint64_t>> Listed() {
    std::vector<std::pair<uint64_t, uint64_t>> order;
    for (int i = 0; i < list.getNumOverlappingPairs(); ++i) {
      const btBroadphasePair& p = list.getOverlappingPairArray()[i];
      order.push_back({PairList::SerialOf(*p.m_pProxy0), PairList::SerialOf(*p.m_pProxy1)});
    }
    return order;
  }
  CountedAlgorithm* Algorithm() {
    btCollisionAlgorithmConstructionInfo info(&dispatcher, 0);
    void* memory = dispatcher.allocateCollisionAlgorithm(sizeof(CountedAlgorithm));
    return new (memory) CountedAlgorithm(info, freed);
  }

  struct Object {
    std::unique_ptr<PhysicsProxy> proxy;
    btCollisionObject object;
    btBroadphaseProxy handle;
  };
  World world;
  PhysicsWorld& physics = PhysicsWorld::Install(world);
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  std::vector<Object> objects;
  PairList list;
  int freed = 0;
};

TEST_F(PairListTest, ASearchsPairsReplaceTheListKeepingWhatStays) {
  list.Replace({F(10, 20), F(10, 40), F(30, 40)}, &dispatcher);
  using Order = std::vector<std::pair<uint64_t, uint64_t>>;
  EXPECT_EQ(Listed(), (Order{{10, 20}, {10, 40}, {30, 40}}));
  CountedAlgorithm* kept = Algorithm();
  list.findPair(H(40), H(10))->m_algorithm = kept;
  list.findPair(H(10), H(20))->m_algorithm = Algorithm();
  list.findPair(H(30), H(40))->m_algorithm = Algorithm();

  list.Replace({F(10, 40), F(20, 30)}, &dispatcher);
  EXPECT_EQ(Listed(), (Order{{10, 40}, {20, 30}}));
  EXPECT_EQ(freed, 2) << "the two pairs that went gave their algorithms back";
  EXPECT_EQ(list.findPair(H(10), H(40))->m_algorithm, kept) << "the one that stayed kept its own";
  EXPECT_EQ(list.findPair(H(20), H(30))->m_algorithm, nullptr);
  EXPECT_EQ(list.findPair(H(10), H(20)), nullptr);
}

TEST_F(PairListTest, PairsAddedOneByOneFallIntoOrderAndALeavingObjectTakesItsOwn) {
  list.addOverlappingPair(H(40), H(30));
  list.addOverlappingPair(H(20), H(10));
  list.addOverlappingPair(H(40), H(20));
  list.addOverlappingPair(H(10), H(20));  // again: nothing new
  using Order = std::vector<std::pair<uint64_t, uint64_t>>;
  EXPECT_EQ(Listed(), (Order{{10, 20}, {20, 40}, {30, 40}}));
  list.findPair(H(20), H(40))->m_algorithm = Algorithm();

  list.removeOverlappingPairsContainingProxy(H(40), &dispatcher);
  EXPECT_EQ(Listed(), (Order{{10, 20}}));
  EXPECT_EQ(freed, 1);
}

}  // namespace
