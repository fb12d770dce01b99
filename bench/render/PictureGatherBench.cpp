// What a frame's picture gathers before it draws a mesh: the squashes (DrawnScales) and the
// foci scenery fades for (Obstruction), among a scene of plain objects with neither. Their work
// follows how many squashes and foci there are, not how many objects: the figures stay flat
// as the plain objects grow.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/graphics/DrawnScale.h"
#include "engine/graphics/SeeThrough.h"
#include "engine/render/DrawnScales.h"
#include "engine/render/Obstruction.h"

namespace {

void GatherAmongPlainObjects(benchmark::State& state) {
  fl::World world;
  for (int64_t i = 0; i < state.range(0); ++i)
    world.CreateObject("plain");
  for (int i = 0; i < 10; ++i) {
    fl::GameObject* o = world.CreateObject("watched");
    o->AddComponent<fl::SeeThroughFocus>();
    o->AddComponent<fl::DrawnScale>()->scale = fl::Vector3(1.2f, 0.8f, 1.2f);
  }
  const glm::mat4 viewProjection =
      glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) *
      glm::lookAt(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
  fl::DrawnScales scales;
  fl::Obstruction obstruction;
  for (auto _ : state) {
    scales.Begin(world);
    obstruction.Begin(world, viewProjection);
    benchmark::DoNotOptimize(scales.count() + obstruction.focusCount());
  }
}
BENCHMARK(GatherAmongPlainObjects)->Arg(100)->Arg(10000);

}  // namespace
