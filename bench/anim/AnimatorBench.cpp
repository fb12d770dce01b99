// One frame of a final battle's animators: 100 figures (a boss, runners, swordsmen, archers and
// enemies) from the game's content, each posing the 11 nodes of the sample soldier look, with
// the blows, shots and strikes of a battle changing their states and calling their events. The
// frame is a whole World::Step, in which the animators are the only work. `allocs_per_frame`
// counts every operator new in the timed frames.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/anim/AnimatorSystem.h"
#include "tests/engine/anim/AnimatedBattle.h"
#include "tests/support/AllocationCounter.h"

namespace {

void BattleAnimators(benchmark::State& state) {
  const int figures = int(state.range(0));
  fl::World world;
  fl::ContentLoader loader(world, FROSTLINE_CONTENT);
  fltest::AnimatedBattle battle(world, loader, figures);
  int frame = 0;
  for (; frame < 3; ++frame)
    world.Step();
  const long before = fltest::AllocationCount();
  for (auto _ : state) {
    battle.Provoke(frame++);
    world.Step();
  }
  const long allocated = fltest::AllocationCount() - before;  // before the counters below
  state.SetItemsProcessed(state.iterations() * figures);
  state.counters["animators"] = double(world.GetSystem<fl::AnimatorSystem>()->count());
  state.counters["allocs_per_frame"] = double(allocated) / double(state.iterations());
  state.counters["ns_per_animator"] =
      benchmark::Counter(double(figures) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BattleAnimators)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
