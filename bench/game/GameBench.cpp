// The whole game headless, as `frostline run --bot greedy` plays it: boot, the bot playing
// levels to their end screens, the save store in a fresh temporary folder. The figure that
// matters is simulated seconds per wall second ("x_real_time"); the log goes nowhere.
//
// With the store in memory the same run shows what the game itself costs, without the
// database's commits to disk. HeadlessFirstFrame is the start-up: boot to the end of frame 1.
// ProcessFirstFrame is the same start-up as a player meets it: `frostline run --frames 1` as a
// process of its own, loading and linking the program included. Every heap allocation of the
// in-process runs is counted.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>

#include "app/HeadlessGame.h"
#include "engine/time/Time.h"
#include "tests/support/AllocationCounter.h"

namespace {

class NullBuffer final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A new empty folder of the run's own under the temporary folder, or nothing when none can be
// made: never the temporary folder itself, which the run would remove.
std::optional<std::filesystem::path> FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "frostline-bench-XXXXXX");
  if (!mkdtemp(pattern.data())) return std::nullopt;
  return pattern;
}

// Levels > 0: that many levels to their end screens; otherwise `frames` frames.
void Run(benchmark::State& state, int levels, int frames, bool memoryStore) {
  NullBuffer nothing;
  double simulated = 0, stepped = 0, allocated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::optional<std::filesystem::path> folder = FreshFolder();
    if (!folder) {
      state.SkipWithError("cannot make a temporary folder");
      break;
    }
    RunOptions o;
    o.content = FROSTLINE_CONTENT;
    o.dataDir = *folder;
    o.levels = levels;
    o.frames = frames;
    o.bot = "greedy";
    o.memoryStore = memoryStore;
    std::streambuf* out = std::cout.rdbuf(&nothing);
    const long before = fltest::AllocationCount();
    state.ResumeTiming();
    const int status = RunHeadless(o);
    state.PauseTiming();
    allocated += double(fltest::AllocationCount() - before);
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

// `frostline run --frames 1` as a process of its own, its output thrown away; true when it
// exited cleanly.
bool RunFirstFrame(const std::string& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(FROSTLINE_BIN),
                  const_cast<char*>("run"),
                  const_cast<char*>("--frames"),
                  const_cast<char*>("1"),
                  const_cast<char*>("--data-dir"),
                  const_cast<char*>(folder.c_str()),
                  nullptr};
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, FROSTLINE_BIN, &actions, nullptr, argv, environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program from exec to its exit after frame 1. Arg 0: a new player, whose save the run
// creates; arg 1: a returning player, whose save an earlier run made.
void ProcessFirstFrame(benchmark::State& state) {
  const bool returning = state.range(0) == 1;
  std::optional<std::filesystem::path> folder = FreshFolder();
  if (!folder) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  if (returning && !RunFirstFrame(folder->string())) state.SkipWithError("the first run failed");
  for (auto _ : state) {
    if (!returning) {
      state.PauseTiming();
      std::error_code ec;
      std::filesystem::remove_all(*folder, ec);
      folder = FreshFolder();
      if (!folder) {
        state.SkipWithError("cannot make a temporary folder");
        break;
      }
      state.ResumeTiming();
    }
    if (!RunFirstFrame(folder->string())) state.SkipWithError("the run failed");
  }
  std::error_code ec;
  if (folder) std::filesystem::remove_all(*folder, ec);
}

BENCHMARK(HeadlessLevels)->Arg(1)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HeadlessFirstFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HeadlessFirstFrameMemoryStore)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ProcessFirstFrame)
    ->ArgName("returning")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(HeadlessLevelsMemoryStore)->Arg(1)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
