// One frame of a final battle in full swing: N soldiers of the content's template (swordsmen,
// and archers shooting arrows) against N enemies, on a floor, every fighter chasing, striking
// and turning, with their animators, the physics step and its contacts, the arrows in flight,
// and the crowd controller's battle camera and tap tempo. Every fighter has health enough for
// the battle never to thin out, so each timed frame is the same battle. `allocs_per_frame`
// counts every operator new in the timed frames. With `tapping`, a tap every 17 frames keeps
// the game at double speed.
#include <benchmark/benchmark.h>

#include "engine/content/ContentLoader.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/GameProcess.h"
#include "game/base/GameLayers.h"
#include "game/combat/EnemyController.h"
#include "game/combat/SoldierController.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr int kEndless = 1000000000;

fl::GameObject* Box(fl::World& world, int layer, fl::Vector3 at, fl::Vector3 size, bool trigger) {
  fl::GameObject* o = world.CreateObject("Box");
  o->layer = layer;
  o->transform().localPosition = at;
  auto* box = o->AddComponent<fl::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return o;
}

void Battle(benchmark::State& state) {
  const int side = int(state.range(0));
  const bool tapping = state.range(1) != 0;
  ResetGameProcess();
  fl::Host host({FROSTLINE_CONTENT});
  fl::World& world = host.world();
  fl::ContentLoader& loader = host.loader();
  const GameLayers& layers = GameLayers::Get();
  int frame = 0;
  fl::PhaseHook taps = host.OnInput([&] {
    fl::Input::Release();
    if (tapping && frame % 17 == 0) fl::Input::Press({540, 800});
  });

  world.CreateObject("PlayerController")->AddComponent<PlayerController>();
  world.CreateObject("Hand");
  Box(world, layers.ground, {0, -0.1f, 10}, {40, 0.2f, 60}, false);
  fl::GameObject* zone = Box(world, layers.endingZone, {0, 0, -200}, {1, 1, 1}, true);
  SceneController::levelActive = true;
  SceneController::level = 12;  // enemies with the whole range of their gear
  world.Step();

  std::vector<SoldierController*> soldiers;
  for (int i = 0; i < side; ++i) {
    fl::GameObject* o = world.Instantiate(loader.Asset("templates/soldier"),
                                          {float(i % 10) * 1.2f - 5.4f, 0, float(i / 10) * 1.2f},
                                          fl::Quaternion(1, 0, 0, 0));
    soldiers.push_back(o->GetComponent<SoldierController>());
  }
  for (int i = 0; i < side; ++i)
    world.Instantiate(loader.Asset("templates/enemy"),
                      {float(i % 10) * 1.2f - 5.4f, 0, 14 + float(i / 10) * 1.2f},
                      fl::Quaternion(1, 0, 0, 0));
  world.Step();
  fl::GameObject* bow = Box(world, layers.bowPickup, {0, 0, -210}, {1, 1, 1}, true);
  for (size_t i = 0; i < soldiers.size(); ++i) {
    SoldierController* s = soldiers[i];
    if (i % 4 == 3) s->OnTriggerEnter(*bow->GetComponent<fl::Collider>());  // a quarter archers
    s->isActive = true;
    s->OnTriggerEnter(*zone->GetComponent<fl::Collider>());
    s->health = kEndless;
  }
  for (EnemyController* e : world.FindObjectsOfType<EnemyController>())
    e->health = kEndless;
  for (; frame < 600; ++frame)
    world.Step();  // the sides have met

  const long before = fltest::AllocationCount();
  for (auto _ : state) {
    world.Step();
    ++frame;
  }
  const long allocated = fltest::AllocationCount() - before;  // before the counters below
  state.counters["time_scale"] = fl::Time::timeScale;
  state.counters["fighting"] = double(
      std::count_if(soldiers.begin(), soldiers.end(), [](auto* s) { return s->isFighting; }));
  state.counters["allocs_per_frame"] = double(allocated) / double(state.iterations());
  state.counters["ns_per_fighter"] =
      benchmark::Counter(double(2 * side) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SceneController::levelActive = false;
}
BENCHMARK(Battle)
    ->ArgsProduct({{10, 50}, {0, 1}})
    ->ArgNames({"side", "tapping"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
