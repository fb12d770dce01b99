// What a running level costs physics: a column of kinematic units with trigger capsules moving
// down a track past static triggers (machines, sellers, holes) and solid posts, one frame at a
// time, and the rays the topping machines cast in between.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

struct Track {
  explicit Track(int units) : physics(fl::PhysicsWorld::Install(world)) {
    for (int i = 0; i < 200; ++i) {  // a zone every 2 m, alternately trigger and solid post
      fl::GameObject* zone = world.CreateObject("Zone");
      zone->layer = i % 2 ? 15 : 31;
      zone->transform().localPosition = {float(i % 3) - 1, 0.5f, 2.0f * i};
      auto* box = zone->AddComponent<fl::BoxCollider>();
      box->size = {1, 1, 0.5f};
      box->isTrigger = i % 2 == 1;
    }
    for (int i = 0; i < units; ++i) {
      fl::GameObject* unit = world.CreateObject("Unit");
      unit->layer = 8;
      auto* capsule = unit->AddComponent<fl::CapsuleCollider>();
      capsule->isTrigger = true;
      capsule->radius = 0.75f;
      capsule->center = {0, 1, 0};
      unit->AddComponent<fl::Rigidbody>()->isKinematic = true;
      column.push_back(&unit->transform());
    }
    Place(0);
  }
  void Place(float z) {
    for (size_t i = 0; i < column.size(); ++i)
      column[i]->localPosition = {0.3f * float(i % 5) - 0.6f, 0.5f, z + 0.8f * float(i)};
  }

  fl::World world;
  fl::PhysicsWorld& physics;
  std::vector<fl::Transform*> column;
};

void BM_StepKinematicColumn(benchmark::State& state) {
  Track track(int(state.range(0)));
  float z = 0;
  for (auto _ : state) {
    z = z > 300 ? 0 : z + 5.0f / 60;
    track.Place(z);
    track.world.Step();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepKinematicColumn)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Every query brings all poses up to date first; this is what a ray costs on such a track.
void BM_RaycastOnTrack(benchmark::State& state) {
  Track track(int(state.range(0)));
  track.world.Step();
  float x = -1;
  for (auto _ : state) {
    x = x > 1 ? -1 : x + 0.01f;
    benchmark::DoNotOptimize(track.physics.Raycast({x, 10, 4}, {0, -1, 0}, 20, -1, true));
  }
}
BENCHMARK(BM_RaycastOnTrack)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// A sync that finds nothing changed, as between two queries of a frame: every collider and body
// of the track looked at, none handed to Bullet. Half the zones hang two levels down under a
// chunk node, as a level's machines do. Per collider looked at.
void BM_SyncNothingChanged(benchmark::State& state) {
  Track track(int(state.range(0)));
  fl::GameObject* chunk = track.world.CreateObject("Chunk");
  fl::GameObject* part = track.world.CreateObject("Part", &chunk->transform());
  for (int i = 0; i < 100; ++i) {
    fl::GameObject* machine = track.world.CreateObject("Machine", &part->transform());
    machine->transform().localPosition = {0, 0, 4.0f * float(i) + 1};
    machine->AddComponent<fl::BoxCollider>()->isTrigger = true;
  }
  track.world.Step();
  const int colliders = 300 + int(state.range(0));
  for (auto _ : state)
    track.physics.SyncTransforms();
  state.SetItemsProcessed(state.iterations() * colliders);
}
BENCHMARK(BM_SyncNothingChanged)->Arg(10)->Arg(200);

// The same look as a game frame makes it: the rest of the frame has gone through more memory
// than the core's own caches hold since the last sync, so what the sync reads comes from
// further away. Per collider looked at; the walk through the other memory is not timed.
void BM_SyncNothingChangedAfterFrame(benchmark::State& state) {
  Track track(int(state.range(0)));
  track.world.Step();
  std::vector<int64_t> frame(size_t(2) << 20 >> 3);  // 2 MB: twice a core's L2 here
  int64_t sum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < frame.size(); i += 8)  // a cache line at a time
      sum += frame[i]++;
    state.ResumeTiming();
    track.physics.SyncTransforms();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * (200 + state.range(0)));
}
BENCHMARK(BM_SyncNothingChangedAfterFrame)->Arg(10)->Arg(50);

}  // namespace
