// Drawing a frame allocates nothing once the scene's meshes and runs are known: the instances,
// their slots and vertex arrays, the runs and the calls all work in storage kept from frame to
// frame, while the parts move about, change their detail and pass each other in depth. This
// program counts every operator new, so it is a program of its own.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkyGradient.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace fl;

namespace {

TEST(DrawAllocationTest, AFrameOfMovingPartsAllocatesNothing) {
  fl::testing::OffscreenFixture fixture;
  World world;
  GameObject* eye = world.CreateObject("Camera");
  eye->AddComponent<Camera>()->fieldOfView = 60;
  eye->AddComponent<SkyGradient>();
  world.CreateObject("Sun")->AddComponent<DirectionalLight>();
  std::vector<GameObject*> parts;
  const PrimitiveType shapes[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                  PrimitiveType::Cone};
  for (int i = 0; i < 120; ++i) {
    GameObject* o = world.CreateObject("Part");
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = shapes[i % 4];
    if (i % 5 == 0) r->color.a = 0.5f;                       // see-through
    if (i % 7 == 0) o->transform().localScale = {-1, 1, 1};  // mirrored
    parts.push_back(o);
  }
  // Nearer and further each frame: round parts go through every detail, see-through ones
  // pass each other.
  const auto place = [&](int frame) {
    for (size_t i = 0; i < parts.size(); ++i) {
      const float t = float(frame) * 0.05f + float(i);
      parts[i]->transform().localPosition = {std::sin(t) * 3, std::cos(t * 0.7f) * 4,
                                             6 + 40 * (0.5f + 0.5f * std::sin(t * 0.3f))};
    }
  };
  const long start = fltest::AllocationCount();
  for (int frame = 0; frame < 200; ++frame) {  // every part at every distance once
    place(frame);
    fixture.Draw(world);
  }
  const long before = fltest::AllocationCount();
  EXPECT_GT(before, start) << "the first frames make slots for the runs: the counter sees that";
  for (int frame = 0; frame < 200; ++frame) {
    place(frame);
    fixture.Draw(world);
  }
  EXPECT_EQ(fltest::AllocationCount() - before, 0) << "allocations in 200 frames";
}

}  // namespace
