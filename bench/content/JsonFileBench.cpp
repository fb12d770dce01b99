// What reading a content file costs per element of one long array, {"pad": [{}, {}, ...]}: a
// reader that looks at each value a fixed number of times pays the same per element for ten
// thousand of them as for a million (all within the size limit of a file).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/JsonFile.h"

namespace {

std::string LongArray(long elements) {
  std::string text = R"({"pad": [)";
  for (long i = 0; i < elements; ++i)
    text += i == 0 ? "{}" : ", {}";
  return text + "]}";
}

void ParseLongArray(benchmark::State& state) {
  const std::string text = LongArray(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(fl::JsonFile::Parse(text, "pad.json"));
  state.counters["per element"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(ParseLongArray)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
