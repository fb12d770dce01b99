// What the content limits cost: JsonFile's parse (with its depth limit) against nlohmann's parse
// alone, on the game's scene; and the whole content check as `frostline check` runs it for the
// scene, materials, templates and levels.
//
// What a scene load costs the game: every level template built from a fresh loader (what a run
// pays once per level it plays first), and a reload of the game scene with its level placed from
// a template built already (what every attempt at a level pays). Both count their heap
// allocations: freeing a scene and allocating the next is a good part of what a load costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonFile.h"
#include "engine/core/World.h"
#include "game/GameProcess.h"
#include "game/host/GameHost.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ScratchFolder.h"

namespace {

std::string SceneText() {
  std::ifstream in(std::string(FROSTLINE_CONTENT) + "/scene.json", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void ParseOnly(benchmark::State& state) {
  const std::string text = SceneText();
  for (auto _ : state)
    benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
BENCHMARK(ParseOnly);

void CheckedParse(benchmark::State& state) {
  const std::string text = SceneText();
  for (auto _ : state)
    benchmark::DoNotOptimize(fl::JsonFile::Parse(text, "scene.json"));
  state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
BENCHMARK(CheckedParse);

void CheckAllContent(benchmark::State& state) {
  for (auto _ : state) {
    fl::World world;
    fl::ContentLoader loader(world, FROSTLINE_CONTENT);
    loader.CheckAll("scene.json");
  }
}
BENCHMARK(CheckAllContent)->Unit(benchmark::kMillisecond);

std::vector<std::string> LevelTemplates() {
  std::vector<std::string> levels;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(FROSTLINE_CONTENT) + "/levels"))
    if (entry.path().extension() == ".json")
      levels.push_back("levels/" + entry.path().stem().string());
  return levels;
}

void BuildLevelTemplates(benchmark::State& state) {
  const std::vector<std::string> levels = LevelTemplates();
  long allocations = 0;
  for (auto _ : state) {
    auto world = std::make_unique<fl::World>();
    auto loader = std::make_unique<fl::ContentLoader>(*world, FROSTLINE_CONTENT);
    const long before = fltest::AllocationCount();
    for (const std::string& level : levels)
      benchmark::DoNotOptimize(&loader->Asset(level));
    allocations += fltest::AllocationCount() - before;
    // A game keeps its world: taking it down is not part of building.
    state.PauseTiming();
    loader.reset();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["templates"] = double(levels.size());
  state.counters["allocs"] =
      benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BuildLevelTemplates)->Unit(benchmark::kMillisecond);

// The game scene rebuilt with the first level in it, as the end of every attempt does.
void ReloadGameScene(benchmark::State& state) {
  ResetGameProcess();
  const fltest::ScratchFolder data;
  {
    GameHost host({.content = FROSTLINE_CONTENT, .dataDir = data.path(), .memoryStore = true});
    host.BuildScene();  // the level's template is built here, before the timing
    const long before = fltest::AllocationCount();
    for (auto _ : state)
      host.world().LoadSceneNow(0);
    state.counters["allocs"] = benchmark::Counter(double(fltest::AllocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["objects"] = double(host.world().objects().size());
  }
}
BENCHMARK(ReloadGameScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
