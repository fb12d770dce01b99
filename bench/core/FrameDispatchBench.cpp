// One frame of a world of N objects, each with one behaviour, of which a share (in percent) has
// an Update and a LateUpdate of its own; the rest only start. Nothing else runs, so the time is
// the world's own walk over its behaviours: `per_behaviour` shows what one costs a frame with
// and without handlers.
#include <benchmark/benchmark.h>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace {

class Counter : public fl::Behaviour {
  FL_TYPE(Counter, fl::Behaviour)
 public:
  static inline int calls = 0;
  void Update() override { ++calls; }
  void LateUpdate() override { ++calls; }
};

class Starter : public fl::Behaviour {
  FL_TYPE(Starter, fl::Behaviour)
 public:
  static inline int starts = 0;
  void Start() override { ++starts; }
};

FL_DEFINE_TYPE(Counter)
FL_DEFINE_TYPE(Starter)

void FrameDispatch(benchmark::State& state) {
  const int count = int(state.range(0));
  const int withHandlers = int(state.range(1));
  fl::World world;
  for (int i = 0; i < count; ++i) {
    fl::GameObject* o = world.CreateObject("Thing");
    if (i * 100 < withHandlers * count)
      o->AddComponent<Counter>();
    else
      o->AddComponent<Starter>();
  }
  world.Step();  // every start-up done
  for (auto _ : state)
    world.Step();
  benchmark::DoNotOptimize(Counter::calls);
  // Seconds of a frame per behaviour (shown as 3.2n for 3.2 ns).
  state.counters["per_behaviour"] =
      benchmark::Counter(double(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameDispatch)->ArgsProduct({{100, 1000}, {0, 10, 100}});

}  // namespace

BENCHMARK_MAIN();
