// The column world done with bare Bullet, the way a program that needs exact trigger enter and
// exit would do it: move the units and refresh their bounds, one broadphase pair update, an
// exact pair test for every pair of touching bounds, the overlap set sorted and diffed. This is
// the floor our physics is measured against (EngineColumnBench.cpp, same world, same run).
// Arguments: units; 0 for Bullet's broadphase as it comes, 1 for the settings ours uses (bounds
// stretched ahead of a mover, refreshes from a few levels up the tree); 1 to pulse the column
// (each unit's capsule given new dimensions in place).
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "bench/physics/ColumnWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using Overlap = std::pair<int, int>;

// Bullet's pools as our physics sizes them, so the two start from the same memory.
btDefaultCollisionConstructionInfo Pools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = fl::PhysicsWorld::kPooledPairs;
  info.m_defaultMaxCollisionAlgorithmPoolSize = fl::PhysicsWorld::kPooledPairs;
  return info;
}

// Keeps the first point at distance <= 0 of one exact pair test.
struct TouchTest final : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (p.getDistance() <= 0) touching = true;
    return 0;
  }
};

class BareColumn {
 public:
  BareColumn(int units, bool tuned, bool pulsing)
      : units_(units),
        pulsing_(pulsing),
        config_(Pools()),
        dispatcher_(&config_),
        world_(&dispatcher_, &broadphase_, &config_),
        zoneShape_(btVector3(0.5f, 0.5f, column::kZoneDepth / 2)) {
    if (tuned) {
      broadphase_.m_prediction = 1;
      broadphase_.m_sets[0].m_lkhd = 2;
    }
    // Units meet units and zones; zones meet units only.
    const int unitGroup = 1 << column::kUnitLayer, zoneGroup = 1 << column::kZoneLayer;
    for (int i = 0; i < column::ZoneCount(units); ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&zoneShape_);
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, column::ZoneZ(i))));
      o->setUserIndex(int(objects_.size()));
      world_.addCollisionObject(o.get(), zoneGroup, unitGroup);
      objects_.push_back(std::move(o));
    }
    firstUnit_ = int(objects_.size());
    for (int i = 0; i < units; ++i) {
      unitShapes_.push_back(std::make_unique<btCapsuleShape>(Capsule(1)));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(unitShapes_.back().get());
      o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o->setWorldTransform(Pose(i, 0));
      o->setUserIndex(int(objects_.size()));
      world_.addCollisionObject(o.get(), unitGroup, unitGroup | zoneGroup);
      objects_.push_back(std::move(o));
    }
    // Nothing here moves unless we move it.
    world_.setForceUpdateAllAabbs(false);
    for (auto& o : objects_)
      o->forceActivationState(ISLAND_SLEEPING);
  }

  void Frame() {
    ++frame_;
    for (int i = 0; i < units_; ++i) {
      btCollisionObject& o = *objects_[size_t(firstUnit_ + i)];
      if (pulsing_) *unitShapes_[size_t(i)] = Capsule(column::PulseScale(i, frame_));
      o.setWorldTransform(Pose(i, frame_));
      world_.updateSingleAabb(&o);
    }
    world_.computeOverlappingPairs();
    next_.clear();
    btBroadphasePairArray& pairs = world_.getPairCache()->getOverlappingPairArray();
    for (int k = 0; k < pairs.size(); ++k) {
      auto* a = static_cast<btCollisionObject*>(pairs[k].m_pProxy0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(pairs[k].m_pProxy1->m_clientObject);
      TouchTest test;
      world_.contactPairTest(a, b, test);
      if (test.touching) next_.push_back(std::minmax(a->getUserIndex(), b->getUserIndex()));
    }
    std::sort(next_.begin(), next_.end());
    events_ = 0;
    auto count = [this](const std::vector<Overlap>& from, const std::vector<Overlap>& minus) {
      auto m = minus.begin();
      for (const Overlap& p : from) {
        while (m != minus.end() && *m < p)
          ++m;
        if (m == minus.end() || *m != p) ++events_;
      }
    };
    count(overlaps_, next_);  // exits
    count(next_, overlaps_);  // enters
    overlaps_.swap(next_);
  }

  size_t overlaps() const { return overlaps_.size(); }
  int events() const { return events_; }

 private:
  static btCapsuleShape Capsule(float scale) {
    return btCapsuleShape(column::kRadius * scale, (column::kHeight - 2 * column::kRadius) * scale);
  }
  btTransform Pose(int i, int frame) const {
    const column::Place p = column::UnitAt(i, frame, units_);
    const float lift = column::kLift * (pulsing_ ? column::PulseScale(i, frame) : 1);
    return btTransform(btQuaternion::getIdentity(), btVector3(p.x, lift, p.z));
  }

  int units_;
  bool pulsing_;
  int frame_ = 0;
  int firstUnit_ = 0;
  int events_ = 0;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  btBoxShape zoneShape_;
  std::vector<std::unique_ptr<btCapsuleShape>> unitShapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<Overlap> overlaps_, next_;
};

void BareBulletColumn(benchmark::State& state) {
  const int units = int(state.range(0));
  BareColumn world(units, state.range(1) != 0, state.range(2) != 0);
  for (int i = 0; i < 60; ++i)
    world.Frame();
  double overlaps = 0, events = 0;
  for (auto _ : state) {
    world.Frame();
    overlaps += double(world.overlaps());
    events += world.events();
  }
  state.counters["ns_per_unit"] =
      benchmark::Counter(double(units) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["overlaps"] = benchmark::Counter(overlaps, benchmark::Counter::kAvgIterations);
  state.counters["events"] = benchmark::Counter(events, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BareBulletColumn)
    ->ArgsProduct({{10, 100, 1000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
