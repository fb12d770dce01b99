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

enum class Mode {
  Steady,   // units put in line the way AddSoldier leaves them: the steady cost of running
  Pulsing,  // the same column, every unit always in a scale pulse (each reshapes its collider)
  Joining,  // every unit joins through AddSoldier at once: N join pulses sweep the column
};

// A unit's pulse lasts 10 frames; starting one on every tenth unit each frame keeps the whole
// column swelling, at the same rate per unit whatever its length.
constexpr int kPulseEvery = 10;

void RunColumn(benchmark::State& state, Mode mode) {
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
  std::vector<IceCreamController*> column;
  for (int i = 0; i < units; ++i) {
    fl::GameObject* u =
        world.Instantiate(unit, {0, 0.5f, 0.8f * float(i + 1)}, fl::Quaternion(1, 0, 0, 0));
    column.push_back(u->GetComponent<IceCreamController>());
    if (mode == Mode::Joining) {
      crowd->AddSoldier(u);
    } else {
      crowd->soldiers.push_back(u);
      column.back()->activated = true;
    }
  }
  SceneController::levelActive = true;
  int frame = 0;
  auto step = [&] {
    if (mode == Mode::Pulsing)
      for (int i = frame % kPulseEvery; i < units; i += kPulseEvery)
        column[size_t(i)]->Scale(1.5f, 0.5f);
    world.Step();
    ++frame;
  };
  for (int i = 0; i < 10; ++i)
    step();  // the start-ups, and the pulses under way

  for (auto _ : state)
    step();

  state.SetItemsProcessed(state.iterations() * units);
  state.counters["ns_per_unit"] =
      benchmark::Counter(double(units) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SceneController::levelActive = false;
}

void SteadyColumn(benchmark::State& state) {
  RunColumn(state, Mode::Steady);
}
void PulsingColumn(benchmark::State& state) {
  RunColumn(state, Mode::Pulsing);
}
// Each join pulses the whole column, one unit after another: N joins at once are N² pulses,
// spread over N * 0.04 s. The game never sees a thousand joins at once; this is its worst case.
void JoiningColumn(benchmark::State& state) {
  RunColumn(state, Mode::Joining);
}

BENCHMARK(SteadyColumn)->ArgsProduct({{10, 100, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(PulsingColumn)->ArgsProduct({{10, 100, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(JoiningColumn)->ArgsProduct({{10, 100, 1000}, {1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
