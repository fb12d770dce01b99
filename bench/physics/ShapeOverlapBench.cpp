// One trigger pair test, decided from the shapes' geometry (ShapeOverlap) against Bullet's
// closest-points algorithm for the same pair (what the trigger test asks when the geometry
// leaves a pose open). Poses are random, about half of them overlapping, as trigger pairs from
// the broadphase are. Argument: the pair of shapes (see kPairs). The remembered test is the same
// question through TouchMemory with every pose standing still, as units resting on zones do.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/ClosestPointsTouch.h"
#include "engine/physics/ShapeKey.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/TouchMemory.h"

namespace {

using Kind = fl::ShapeKey::Kind;

struct Pair {
  const char* name;
  fl::ShapeKey a, b;
};

// The pairs a level tests most: units against units, units against zones, zones against boxes.
const Pair kPairs[] = {
    {"capsule-capsule", {Kind::Capsule, {0.3f, 0.8f, 0}, 1}, {Kind::Capsule, {0.3f, 0.8f, 0}, 1}},
    {"box-capsule", {Kind::Box, {0.5f, 0.5f, 0.25f}}, {Kind::Capsule, {0.3f, 0.8f, 0}, 1}},
    {"box-box", {Kind::Box, {0.5f, 0.5f, 0.25f}}, {Kind::Box, {0.5f, 0.5f, 0.5f}}},
};

class Poses {
 public:
  explicit Poses(const Pair& pair)
      : keyA_(pair.a), keyB_(pair.b), a_(pair.a.Build()), b_(pair.b.Build()) {
    btVector3 center;
    float reachA, reachB;
    a_->getBoundingSphere(center, reachA);
    b_->getBoundingSphere(center, reachB);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> offset(-0.6f * (reachA + reachB),
                                                 0.6f * (reachA + reachB));
    std::uniform_real_distribution<float> turn(-3.14f, 3.14f);
    for (int i = 0; i < 256; ++i) {
      // Upright, as units and zones stand, turned about the vertical and far along the track.
      const btVector3 at(0, 0.5f, 2.0f * float(i));
      atA_.emplace_back(btQuaternion(btVector3(0, 1, 0), turn(rng)), at);
      atB_.emplace_back(btQuaternion(btVector3(0, 1, 0), turn(rng)),
                        at + btVector3(offset(rng), offset(rng), offset(rng)));
    }
    objectA_.setCollisionShape(a_.get());
    objectB_.setCollisionShape(b_.get());
  }

  size_t size() const { return atA_.size(); }
  fl::Overlap Geometry(size_t i) const { return fl::ShapeOverlap(*a_, atA_[i], *b_, atB_[i]); }
  bool Bullet(size_t i) {
    const btCollisionObjectWrapper a(nullptr, a_.get(), &objectA_, atA_[i], -1, -1);
    const btCollisionObjectWrapper b(nullptr, b_.get(), &objectB_, atB_[i], -1, -1);
    return fl::ClosestPointsTouch(dispatcher_, info_, a, b);
  }
  // Pose i as a pair of its own, asked through `memory`.
  bool Remembered(fl::TouchMemory& memory, size_t i) {
    const btCollisionObjectWrapper a(nullptr, a_.get(), &objectA_, atA_[i], -1, -1);
    const btCollisionObjectWrapper b(nullptr, b_.get(), &objectB_, atB_[i], -1, -1);
    return memory.Touch(dispatcher_, info_, {2 * i, keyA_, a}, {2 * i + 1, keyB_, b});
  }

 private:
  fl::ShapeKey keyA_, keyB_;
  std::unique_ptr<btCollisionShape> a_, b_;
  btCollisionObject objectA_, objectB_;
  std::vector<btTransform> atA_, atB_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDispatcherInfo info_;
};

void BM_PairTestByGeometry(benchmark::State& state) {
  const Pair& pair = kPairs[state.range(0)];
  Poses poses(pair);
  size_t i = 0, unsure = 0;
  for (auto _ : state) {
    const fl::Overlap overlap = poses.Geometry(i);
    benchmark::DoNotOptimize(overlap);
    unsure += overlap == fl::Overlap::Unsure;
    i = i + 1 == poses.size() ? 0 : i + 1;
  }
  state.SetLabel(pair.name);
  state.counters["unsure"] = benchmark::Counter(double(unsure) / double(state.iterations()));
}
BENCHMARK(BM_PairTestByGeometry)->DenseRange(0, 2);

void BM_PairTestByBulletClosestPoints(benchmark::State& state) {
  const Pair& pair = kPairs[state.range(0)];
  Poses poses(pair);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(poses.Bullet(i));
    i = i + 1 == poses.size() ? 0 : i + 1;
  }
  state.SetLabel(pair.name);
}
BENCHMARK(BM_PairTestByBulletClosestPoints)->DenseRange(0, 2);

void BM_PairTestRemembered(benchmark::State& state) {
  const Pair& pair = kPairs[state.range(0)];
  Poses poses(pair);
  fl::TouchMemory memory;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(poses.Remembered(memory, i));
    if (++i == poses.size()) {
      i = 0;
      memory.EndStep();
    }
  }
  state.SetLabel(pair.name);
  state.counters["bullet"] = benchmark::Counter(double(memory.asks()) / double(state.iterations()));
}
BENCHMARK(BM_PairTestRemembered)->DenseRange(0, 2);

}  // namespace
