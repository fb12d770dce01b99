// What toppings cost a running frame of the game, from the game's own content:
// - a column of 50 units under one continuous soft-serve strand that a machine laid over all of
//   them, its follower rebuilding the strand from the units every frame (points, samples and
//   mesh), against the same column without it;
// - sprinkle showers raining about 5,000 live particles onto a standing column of 50, every
//   particle cast against the physics world, those that land on a unit leaving a sprinkle on it
//   through their collision messages.
// Each iteration is one whole frame (World::Step) of 1/60 s.
#include <benchmark/benchmark.h>

#include <set>

#include "engine/content/ContentLoader.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/host/Host.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "game/GameProcess.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"
#include "game/icecream/IceCreamController.h"
#include "game/icecream/MachineController.h"
#include "game/icecream/SplineUpdater.h"

namespace {

constexpr int kUnits = 50;

// A column of kUnits behind a leader, in line and running once the level is.
struct Column {
  explicit Column(float speed) : host(Options()), world(host.world()), loader(host.loader()) {
    PlayerController::movementSpeed = speed;
    crowd = world.CreateObject("PlayerController")->AddComponent<PlayerController>();
    leader = world.CreateObject("Hand");
    world.Step();  // the crowd controller's start-up takes the leader
    fl::GameObject& unit = loader.Asset("templates/unit");
    for (int i = 0; i < kUnits; ++i) {
      fl::GameObject* u =
          world.Instantiate(unit, {0, 0.5f, 0.8f * float(i + 1)}, fl::Quaternion(1, 0, 0, 0));
      crowd->soldiers.push_back(u);
      u->GetComponent<IceCreamController>()->activated = true;
      units.push_back(u);
    }
    SceneController::levelActive = true;
  }
  ~Column() {
    SceneController::levelActive = false;
    PlayerController::movementSpeed = 5;
  }
  static fl::HostOptions Options() {
    ResetGameProcess();
    return fl::HostOptions{FROSTLINE_CONTENT};
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i)
      world.Step();
  }

  fl::Host host;
  fl::World& world;
  fl::ContentLoader& loader;
  PlayerController* crowd = nullptr;
  fl::GameObject* leader = nullptr;
  std::vector<fl::GameObject*> units;
};

// --- a continuous strand over the column ---------------------------------------------------------

void ColumnUnderStrand(benchmark::State& state) {
  const bool strand = state.range(0) != 0;
  Column column(5);
  SplineUpdater* follower = nullptr;
  if (strand) {
    // The machine stands just ahead; once the whole column has passed under it, it goes, and
    // its strand stays over the units.
    fl::GameObject* machine =
        column.world.Instantiate(column.loader.Asset("templates/machine_softserve"),
                                 {0, 0, 0.8f * kUnits + 2}, fl::Quaternion(1, 0, 0, 0));
    machine->GetComponent<MachineController>()->separate = false;
    column.Run(int((0.8f * kUnits + 3) / 5 * 60) + 30);
    fl::Destroy(machine);
    column.Run(1);
    auto followers = column.world.FindObjectsOfType<SplineUpdater>();
    for (SplineUpdater* f : followers)
      if (!follower || f->transforms.size() > follower->transforms.size()) follower = f;
    if (!follower || follower->transforms.size() < size_t(kUnits)) {
      state.SkipWithError("no strand over the column");
      return;
    }
  } else {
    column.Run(60);
  }
  for (auto _ : state)
    column.world.Step();
  if (!follower) return;
  std::set<const fl::Transform*> under;
  for (const auto& t : follower->transforms)
    under.insert(t.get());
  const auto* sc = follower->GetComponent<fl::SplineComputer>();
  state.counters["units_under"] = double(under.size());
  state.counters["points"] = double(follower->transforms.size());
  state.counters["samples"] = double(sc->sampleCount());
  state.counters["mesh_pieces"] =
      double(follower->GetComponent<fl::SplineMesh>()->GetChannel(0).count);
}
BENCHMARK(ColumnUnderStrand)->Arg(0)->Arg(1)->ArgName("strand")->Unit(benchmark::kMicrosecond);

// --- sprinkle showers over a standing column -----------------------------------------------------

void SprinkleShowers(benchmark::State& state) {
  const int showers = 10;
  const float rate = float(state.range(0));
  Column column(0);
  std::vector<fl::ParticleSystem*> rain;
  for (int i = 0; i < showers; ++i) {
    fl::GameObject* o =
        column.world.Instantiate(column.loader.Asset("templates/sprinkle_shower"),
                                 {0, 0, 2 + 4.0f * float(i)}, fl::Quaternion(1, 0, 0, 0));
    auto* ps = o->GetComponentInChildren<fl::ParticleSystem>();
    ps->rateOverTime = rate;
    ps->maxParticles = 100000;
    rain.push_back(ps);
  }
  column.Run(120);  // the showers reach their steady count
  int alive = 0;
  for (auto _ : state) {
    column.world.Step();
    alive = 0;
    for (const fl::ParticleSystem* ps : rain)
      alive += ps->particleCount();
  }
  int sprinkled = 0;
  for (fl::GameObject* u : column.units)
    sprinkled += u->GetComponent<IceCreamController>()->hasSprinkles ? 1 : 0;
  state.counters["alive"] = alive;
  state.counters["units_sprinkled"] = sprinkled;
}
BENCHMARK(SprinkleShowers)->Arg(650)->ArgName("rate_per_shower")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
