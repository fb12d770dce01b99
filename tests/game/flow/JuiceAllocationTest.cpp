// The effects that only show allocate nothing frame after frame once they run: a trail being
// laid and redrawn, pops playing, the view shaking, the wheel ticking. Every heap allocation of
// this program is counted.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/crowd/CameraKick.h"
#include "game/crowd/HandTrail.h"
#include "game/flow/PopOnChange.h"
#include "game/flow/WheelTicks.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(JuiceAllocationTest, RunningEffectsAllocateNothingPerFrame) {
  fl::World world;
  fl::GameObject* hand = world.CreateObject("Hand");
  fl::GameObject* trailObject = world.CreateObject("Trail");
  trailObject->AddComponent<fl::MeshRenderer>();
  trailObject->AddComponent<HandTrail>()->hand = hand;

  fl::GameObject* label = world.CreateObject("Label");
  auto* text = label->AddComponent<fl::Text>();
  text->text = "0$";
  auto* pop = label->AddComponent<PopOnChange>();
  pop->watched = text;
  pop->targets = {label};

  fl::GameObject* eye = world.CreateObject("Eye");
  eye->AddComponent<fl::Camera>();
  auto* kick = eye->AddComponent<CameraKick>();

  fl::GameObject* pointer = world.CreateObject("Pointer");
  auto* wheel = world.CreateObject("Wheel")->AddComponent<WheelTicks>();
  wheel->pointer = pointer;
  for (int i = 0; i < WheelTicks::kBands; ++i)
    wheel->bands.push_back(world.CreateObject("Band"));

  int frame = 0;
  const auto step = [&] {
    ++frame;
    hand->transform().localPosition = {std::sin(float(frame) * 0.1f), 0, 0.1f * float(frame)};
    pointer->transform().localRotation = fl::math::Euler(0, 0, 90 * std::sin(float(frame) * 0.07f));
    // A figure of the same length each time: a label's storage is not this test's business.
    text->text[0] = char('0' + frame % 10);
    if (frame % 7 == 0) kick->Lost();
    if (frame % 11 == 0) kick->Gained(0, kick->bigGain);
    world.Step();
  };
  for (int i = 0; i < 120; ++i)
    step();
  const long before = fltest::AllocationCount();
  for (int i = 0; i < 240; ++i)
    step();
  EXPECT_EQ(fltest::AllocationCount() - before, 0);
  EXPECT_GT(wheel->ticks(), 4) << "the wheel did tick";
  EXPECT_GE(trailObject->GetComponent<HandTrail>()->pointCount(), 3u) << "the trail was laid";
}

}  // namespace
