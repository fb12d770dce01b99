// The whole game headless, as `frostline run --bot greedy` plays it: boot, the bot playing
// levels to their end screens, the save store in a fresh temporary folder. The figure that
// matters is simulated seconds per wall second ("x_real_time"); the log goes nowhere.
//
// With the store in memory the same run shows what the game itself costs, without the
// database's commits to disk. HeadlessFirstFrame is the start-up: boot to the end of frame 1.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <streambuf>
#include <string>

#include "app/HeadlessGame.h"
#include "engine/time/Time.h"

namespace {

class NullBuffer final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::filesystem::path FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "frostline-bench-XXXXXX");
  if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path();
  return pattern;
}

// Levels > 0: that many levels to their end screens; otherwise `frames` frames.
void Run(benchmark::State& state, int levels, int frames, bool memoryStore) {
  NullBuffer nothing;
  double simulated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RunOptions o;
    o.content = FROSTLINE_CONTENT;
    o.dataDir = FreshFolder();
    o.levels = levels;
    o.frames = frames;
    o.bot = "greedy";
    o.memoryStore = memoryStore;
    std::streambuf* out = std::cout.rdbuf(&nothing);
    state.ResumeTiming();
    const int status = RunHeadless(o);
    state.PauseTiming();
    std::cout.rdbuf(out);
    simulated += fl::Time::realtimeSinceStartup;
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir, ec);
    if (status != 0) state.SkipWithError("the run failed");
    state.ResumeTiming();
  }
  state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}

void HeadlessLevels(benchmark::State& state) {
  Run(state, int(state.range(0)), 0, false);
}
void HeadlessLevelsMemoryStore(benchmark::State& state) {
  Run(state, int(state.range(0)), 0, true);
}
// Start-up: from nothing to the end of the first frame.
void HeadlessFirstFrame(benchmark::State& state) {
  Run(state, 0, 1, false);
}
void HeadlessFirstFrameMemoryStore(benchmark::State& state) {
  Run(state, 0, 1, true);
}

BENCHMARK(HeadlessLevels)->Arg(1)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HeadlessFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HeadlessFirstFrameMemoryStore)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HeadlessLevelsMemoryStore)->Arg(1)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
