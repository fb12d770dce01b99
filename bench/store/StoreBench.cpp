// What the game's saves cost the store: one level's worth of them (the victory's, the next
// level's number, the next template's choice: three commits of the keys they change), on disk
// with each durability and, for scale, in memory. The folder is the system's temporary one, so
// the figures are that disk's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/Store.h"

namespace {

namespace fs = std::filesystem;

void PlayLevels(benchmark::State& state, std::unique_ptr<fl::Store> store) {
  int level = 1;
  for (auto _ : state) {
    // The victory: money, the template history and the difficulty, in one commit.
    store->SetInt("Money", level * 150);
    store->SetFloat("inARowK", 1.0f + 0.01f * float(level % 50));
    store->SetInt("prevLvl2", level + 1);
    store->SetInt("prevLvl1", level + 2);
    store->SetInt("prevLvl", level + 3);
    store->SetInt("CurrentScene", 0);
    store->Save();
    // Leaving the victory screen: the next level.
    store->SetInt("Level", ++level);
    store->Save();
    // The next scene chooses its template.
    store->SetInt("CurrentScene", 4 + level % 4);
    store->Save();
  }
  state.counters["commits/level"] =
      benchmark::Counter(double(store->counters().commits), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations());
}

fs::path FreshFile(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() / ("frostline-store-bench-" + std::to_string(::getpid()) + name);
  fs::remove_all(dir);
  return dir / "prefs.sqlite";
}

void BM_LevelOfSaves_Durable(benchmark::State& state) {
  const fs::path file = FreshFile("durable");
  PlayLevels(state, std::make_unique<fl::Store>(file));
  fs::remove_all(file.parent_path());
}
void BM_LevelOfSaves_NotDurable(benchmark::State& state) {
  const fs::path file = FreshFile("none");
  PlayLevels(state,
             std::make_unique<fl::Store>(file, fl::StoreOptions{fl::StoreDurability::kNone}));
  fs::remove_all(file.parent_path());
}
void BM_LevelOfSaves_InMemory(benchmark::State& state) {
  PlayLevels(state, std::make_unique<fl::Store>());
}

BENCHMARK(BM_LevelOfSaves_Durable);
BENCHMARK(BM_LevelOfSaves_NotDurable);
BENCHMARK(BM_LevelOfSaves_InMemory);

}  // namespace

BENCHMARK_MAIN();
