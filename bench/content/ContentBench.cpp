// What the content limits cost: JsonFile's parse (with its depth limit) against nlohmann's parse
// alone, on the game's scene; and the whole content check as `frostline check` runs it for the
// scene, materials, templates and levels.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonFile.h"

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

}  // namespace

BENCHMARK_MAIN();
