// `frostline sim` as a person runs it: 1000 levels with the greedy bot, on one worker and on one
// per core (jobs 0). "levels_per_s" is the figure that matters; one iteration is a whole
// simulation, so the run takes a while.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "app/Simulator.h"

namespace {

void Sim(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "frostline-sim-bench-XXXXXX");
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  SimOptions o;
  o.content = FROSTLINE_CONTENT;
  o.out = folder;
  o.levels = int(state.range(0));
  o.jobs = int(state.range(1));
  long levels = 0;
  for (auto _ : state) {
    std::streambuf* out = std::cout.rdbuf(nullptr);  // the closing line would break the table
    const int status = Simulator(o).Run();
    std::cout.rdbuf(out);
    std::cout.clear();
    if (status != 0) state.SkipWithError("the simulation failed");
    levels += o.levels;
  }
  state.counters["levels_per_s"] = benchmark::Counter(double(levels), benchmark::Counter::kIsRate);
  state.counters["jobs"] = double(o.jobs > 0 ? o.jobs : int(std::thread::hardware_concurrency()));
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(Sim)
    ->ArgNames({"levels", "jobs"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
