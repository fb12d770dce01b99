// What a continuous strand costs when its points follow the cones: every frame all ~50 points
// are set again, the curve resampled and ~100 segment copies bent along it. Measured per strand
// for the mesh shapes a strand template may use, and through whole frames with several strands.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"

namespace {

struct Strand {
  Strand(fl::World& world, fl::PrimitiveType shape, int objects, int points) : points(points) {
    fl::GameObject* o = world.CreateObject("Strand");
    computer = o->AddComponent<fl::SplineComputer>();
    computer->space = fl::SplineSpace::World;
    computer->sampleRate = 10;
    mesh = o->AddComponent<fl::SplineMesh>();
    fl::SplineMeshChannel& c = mesh->GetChannel(0);
    c.mesh = shape;
    c.count = objects;
    c.rotation = fl::math::Euler(90, 0, 0);
    c.scale = {0.3f, 0.3f};
  }
  // The column has moved on a little; the strand sways with the cones under it.
  void Follow(int frame, float x) {
    for (size_t j = 0; j < points.size(); ++j) {
      const float z = 0.25f * float(j) + 0.1f * float(frame);
      points[j] = {{x + 0.3f * std::sin(z), 1.1f, z}, j == 0 || j + 1 == points.size() ? 0.01f : 1};
    }
    computer->SetPoints(points);
  }

  std::vector<fl::SplinePoint> points;
  fl::SplineComputer* computer;
  fl::SplineMesh* mesh;
};

// One strand resampled and rebuilt at once: the cost the game pays per continuous strand.
void BM_RebuildStrand(benchmark::State& state) {
  fl::World world;
  Strand strand(world, fl::PrimitiveType(state.range(0)), int(state.range(1)), 50);
  int frame = 0;
  for (auto _ : state) {
    strand.Follow(++frame, 0);
    strand.computer->Rebuild();
    strand.mesh->Rebuild();
    benchmark::DoNotOptimize(strand.mesh->mesh()->vertices.data());
  }
  state.counters["vertices"] = double(strand.mesh->mesh()->vertices.size());
  state.counters["samples"] = strand.computer->sampleCount();
}
BENCHMARK(BM_RebuildStrand)
    ->ArgNames({"shape", "objects"})
    ->Args({int(fl::PrimitiveType::Cylinder), 100})
    ->Args({int(fl::PrimitiveType::Sphere), 100})
    ->Args({int(fl::PrimitiveType::Box), 100})
    ->Args({int(fl::PrimitiveType::Sphere), 10})
    ->Unit(benchmark::kMicrosecond);

// Setting the points and resampling alone, without a mesh.
void BM_ResampleStrand(benchmark::State& state) {
  fl::World world;
  Strand strand(world, fl::PrimitiveType::Sphere, 0, int(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    strand.Follow(++frame, 0);
    strand.computer->Rebuild();
    benchmark::DoNotOptimize(strand.computer->samples().data());
  }
}
BENCHMARK(BM_ResampleStrand)->ArgName("points")->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// Whole frames in which every strand moves: the pre-draw phase rebuilds each once.
void BM_FrameWithMovingStrands(benchmark::State& state) {
  fl::World world;
  std::vector<Strand> strands;
  for (int i = 0; i < state.range(0); ++i)
    strands.emplace_back(world, fl::PrimitiveType::Sphere, 100, 50);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < strands.size(); ++i)
      strands[i].Follow(frame, float(i));
    world.Step();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithMovingStrands)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
