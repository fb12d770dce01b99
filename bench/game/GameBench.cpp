// The whole game headless, as `frostline run --bot greedy` plays it: boot, the bot playing
// levels to their end screens, the save store in a fresh temporary folder. The figure that
// matters is simulated seconds per wall second ("x_real_time"); the log goes nowhere.
//
// With the store in memory the same run shows what the game itself costs, without the
// database's commits to disk. HeadlessFirstFrame is the start-up: boot to the end of frame 1.
// Every heap allocation of the run is counted.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <streambuf>
#include <string>

#include "app/HeadlessGame.h"
#include "engine/time/Time.h"

namespace {
size_t allocations = 0;  // every operator new of the program
}  // namespace

// Counts, and hands out malloc's memory.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}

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
  double simulated = 0, stepped = 0, allocated = 0;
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
    const size_t before = allocations;
    state.ResumeTiming();
    const int status = RunHeadless(o);
    state.PauseTiming();
    allocated += double(allocations - before);
    std::cout.rdbuf(out);
    simulated += fl::Time::realtimeSinceStartup;
    stepped += fl::Time::frameCount;
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir, ec);
    if (status != 0) state.SkipWithError("the run failed");
    state.ResumeTiming();
  }
  state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  // Heap allocations of the whole run (boot and scene loads included) per frame.
  state.counters["allocs_per_frame"] = stepped > 0 ? allocated / stepped : 0;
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
