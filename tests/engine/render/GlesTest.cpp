#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace fl;
using fl::testing::OffscreenFixture;

namespace {

// Phones run GLES 3: the same scene, particles and interface draw through an ES context, with
// the shaders built for GLSL ES.
TEST(GlesTest, TheSceneAndTheInterfaceDrawThroughGles3) {
  OffscreenFixture screen(OffscreenContext::Api::Gles3);
  EXPECT_TRUE(screen.renderer().gles());
  World world;
  world.CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  auto* red = world.AdoptAsset(std::make_unique<Material>());
  red->color = {0.9f, 0.1f, 0.1f, 1};
  GameObject* box = world.CreateObject("Box");
  box->transform().localPosition = {0, 0, 4};
  box->AddComponent<MeshRenderer>()->material = red;
  GameObject* sparks = world.CreateObject("Sparks");
  sparks->transform().localPosition = {0, -1.2f, 4};
  auto* particles = sparks->AddComponent<ParticleSystem>();
  particles->startColor = {0.1f, 0.9f, 0.1f, 1};
  particles->startSize = 0.5f;
  particles->Emit(Vector3(0));
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* label = world.CreateObject("Label", &canvas->transform());
  auto* rt = label->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.9f};
  rt->sizeDelta = {800, 200};
  auto* text = label->AddComponent<Text>();
  text->text = "GLES";
  text->fontSize = 120;
  screen.Draw(world);
  const auto centre = screen.At(OffscreenFixture::kWidth / 2, OffscreenFixture::kHeight / 2);
  EXPECT_GT(centre.r, 150);
  EXPECT_LT(centre.g, 90);
  // The particle: a green dot about 0.5 m across, 1.2 m below the box's centre.
  const auto dot = screen.At(OffscreenFixture::kWidth / 2, OffscreenFixture::kHeight / 2 - 110);
  EXPECT_GT(dot.g, 200);
  EXPECT_LT(dot.r, 60);
  // The label's box: 200 x 50 pixels about (135, 432).
  EXPECT_GT(screen.CountBright(35, 407, 235, 457, 200), 150);
}

}  // namespace
