// The column world of ColumnWorld.h done with our physics: game objects with a trigger capsule
// and a kinematic body, moved by setting their transforms, a whole world frame each time
// (sync, step, exact overlap tests, enter and exit messages). Compare with BareBulletColumn of
// the broadphase settings ours uses (second argument 1). Arguments: units; 1 to pulse the column
// (each unit's node scaled).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/physics/ColumnWorld.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// On every zone: the enters and exits it hears, to set beside bare Bullet's count.
class ZoneEvents : public fl::Behaviour {
  FL_TYPE(ZoneEvents, fl::Behaviour)
 public:
  static inline long heard = 0;
  void OnTriggerEnter(fl::Collider&) override { ++heard; }
  void OnTriggerExit(fl::Collider&) override { ++heard; }
};
FL_DEFINE_TYPE(ZoneEvents)

class EngineColumn {
 public:
  EngineColumn(int units, bool pulsing)
      : units_(units), pulsing_(pulsing), physics_(fl::PhysicsWorld::Install(world_)) {
    for (int i = 0; i < column::ZoneCount(units); ++i) {
      fl::GameObject* zone = world_.CreateObject("Zone");
      zone->layer = column::kZoneLayer;
      zone->transform().localPosition = {0, 0.5f, column::ZoneZ(i)};
      auto* box = zone->AddComponent<fl::BoxCollider>();
      box->size = {1, 1, column::kZoneDepth};
      box->isTrigger = true;
      zone->AddComponent<ZoneEvents>();
    }
    for (int i = 0; i < units; ++i) {
      fl::GameObject* unit = world_.CreateObject("Unit");
      unit->layer = column::kUnitLayer;
      auto* capsule = unit->AddComponent<fl::CapsuleCollider>();
      capsule->isTrigger = true;
      capsule->radius = column::kRadius;
      capsule->height = column::kHeight;
      capsule->center = {0, column::kLift, 0};
      unit->AddComponent<fl::Rigidbody>()->isKinematic = true;
      column_.push_back(&unit->transform());
    }
    Place();
  }

  void Frame() {
    ++frame_;
    Place();
    world_.Step();
  }

 private:
  void Place() {
    for (int i = 0; i < units_; ++i) {
      const column::Place p = column::UnitAt(i, frame_, units_);
      column_[size_t(i)]->localPosition = {p.x, 0, p.z};
      if (pulsing_) column_[size_t(i)]->localScale = fl::Vector3(column::PulseScale(i, frame_));
    }
  }

  int units_;
  bool pulsing_;
  int frame_ = 0;
  fl::World world_;
  fl::PhysicsWorld& physics_;
  std::vector<fl::Transform*> column_;
};

void EngineColumnFrame(benchmark::State& state) {
  const int units = int(state.range(0));
  EngineColumn world(units, state.range(1) != 0);
  for (int i = 0; i < 60; ++i)
    world.Frame();
  ZoneEvents::heard = 0;
  for (auto _ : state)
    world.Frame();
  state.counters["events"] =
      benchmark::Counter(double(ZoneEvents::heard), benchmark::Counter::kAvgIterations);
  state.counters["ns_per_unit"] =
      benchmark::Counter(double(units) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EngineColumnFrame)->ArgsProduct({{10, 100, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
