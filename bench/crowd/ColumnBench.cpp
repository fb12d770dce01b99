// One running frame of the game with a column of N units on a straight track: the column's
// chain, every unit's per-frame work, the physics step and its trigger checks.
#include <benchmark/benchmark.h>

#include "engine/content/ContentLoader.h"
#include "engine/host/Host.h"
#include "game/GameProcess.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"
#include "game/icecream/IceCreamController.h"

namespace {

// With `pulsing`, every unit joins through AddSoldier, so the whole column is still swelling in
// its join pulses (each pulse rescales colliders); without, the units are put in line the way
// AddSoldier leaves them, and the frame is the steady cost of running.
void RunColumn(benchmark::State& state, bool pulsing) {
  const int units = int(state.range(0));
  ResetGameProcess();
  fl::HostOptions options{FROSTLINE_CONTENT};
  options.physics = state.range(1) != 0;
  fl::Host host(options);
  fl::World& world = host.world();
  fl::ContentLoader& loader = host.loader();
  fl::GameObject& unit = loader.Asset("templates/unit");
  fl::GameObject& hand = loader.Asset("templates/track_chunk");  // any object will lead

  auto* crowd = world.CreateObject("PlayerController")->AddComponent<PlayerController>();
  fl::GameObject* leader = world.Instantiate(hand);
  leader->name = "Hand";
  world.Step();  // the crowd controller's start-up takes the leader
  for (int i = 0; i < units; ++i) {
    fl::GameObject* u =
        world.Instantiate(unit, {0, 0.5f, 0.8f * float(i + 1)}, fl::Quaternion(1, 0, 0, 0));
    if (pulsing) {
      crowd->AddSoldier(u);
    } else {
      crowd->soldiers.push_back(u);
      u->GetComponent<IceCreamController>()->activated = true;
    }
  }
  SceneController::levelActive = true;
  for (int i = 0; i < 10; ++i)
    world.Step();  // let the scale pulses settle

  for (auto _ : state)
    world.Step();

  state.SetItemsProcessed(state.iterations() * units);
  state.counters["ns_per_unit"] =
      benchmark::Counter(double(units) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SceneController::levelActive = false;
}

void SteadyColumn(benchmark::State& state) {
  RunColumn(state, false);
}
void PulsingColumn(benchmark::State& state) {
  RunColumn(state, true);
}

BENCHMARK(SteadyColumn)->ArgsProduct({{10, 100, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(PulsingColumn)->ArgsProduct({{10, 100, 1000}, {1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
