// A strand whose points move every frame is resampled and its mesh rebuilt every frame; once
// its buffers have grown to size, that must not touch the heap. This binary counts every
// operator new of the process, so it holds this one test alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "tests/support/AllocationCounter.h"

using namespace fl;

namespace {

TEST(SplineAllocationTest, AWarmStrandRebuiltEveryFrameAllocatesNothing) {
  World world;
  GameObject* strand = world.CreateObject("Strand");
  auto* computer = strand->AddComponent<SplineComputer>();
  computer->space = SplineSpace::World;
  computer->sampleRate = 10;
  auto* mesh = strand->AddComponent<SplineMesh>();
  mesh->GetChannel(0).mesh = PrimitiveType::Sphere;
  std::vector<SplinePoint> points(50);
  const auto layPoints = [&](int frame) {
    for (size_t j = 0; j < points.size(); ++j) {
      const float z = 0.2f * float(j);
      points[j] = {{std::sin(z + 0.05f * float(frame)), 0.5f, z + 0.1f * float(frame)},
                   j == 0 || j + 1 == points.size() ? 0.01f : 1};
    }
    computer->SetPoints(points);
    mesh->GetChannel(0).count = (computer->sampleCount() + 59) / 60;
  };
  for (int frame = 0; frame < 5; ++frame) {
    layPoints(frame);
    world.Step();
  }
  const uint64_t before = mesh->revision();
  const long counted = fltest::AllocationCount();
  ASSERT_GT(counted, 0) << "the counter sees the allocations of the warm-up";
  for (int frame = 5; frame < 25; ++frame) {
    layPoints(frame);
    world.Step();
    strand->transform().localPosition.z += 0.1f;
  }
  const long during = fltest::AllocationCount() - counted;
  EXPECT_EQ(mesh->revision(), before + 20) << "rebuilt every frame";
  EXPECT_FALSE(mesh->mesh()->vertices.empty());
  EXPECT_EQ(during, 0) << "heap allocations in 20 warm frames";
}

}  // namespace
