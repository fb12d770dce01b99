#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneRenderer.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace fl;
using fl::testing::OffscreenFixture;
using fl::testing::Rgb;

namespace {

// A camera at the origin looking along +z over a black background; particle systems are put
// straight ahead.
class ParticleDrawTest : public ::testing::Test, protected OffscreenFixture {
 protected:
  ParticleDrawTest() {
    Random::InitState(Random::kDefaultSeed);
    GameObject* eye = world.CreateObject("Camera");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->backgroundColor = {0, 0, 0, 1};
  }

  ParticleSystem* System(const std::string& name, Vector3 at, Color color, float size) {
    GameObject* o = world.CreateObject(name);
    o->transform().localPosition = at;
    auto* s = o->AddComponent<ParticleSystem>();
    s->startColor = color;
    s->startSize = size;
    s->startLifetime = 0;
    return s;
  }
  GameObject* Box(Vector3 at, Color color, Vector3 scale) {
    GameObject* box = world.CreateObject("Box");
    box->transform().localPosition = at;
    box->transform().localScale = scale;
    auto* material = world.AdoptAsset(std::make_unique<Material>());
    material->color = color;
    box->AddComponent<MeshRenderer>()->material = material;
    return box;
  }
  const SceneRenderer& scene() const { return renderer().scene(); }
  Rgb Centre() const { return At(kWidth / 2, kHeight / 2); }

  World world;
};

// The picture is kept as particle_burst.png in the test's working directory (its folder under
// build/), for a person to look at.
TEST_F(ParticleDrawTest, ABurstShowsAsManyDotsInFrontOfTheScene) {
  Box({0, 0, 12}, {0.15f, 0.25f, 0.6f, 1}, {6, 10, 1});  // a wall behind the burst
  ParticleSystem* burst = System("Burst", {0, 0, 6}, {1, 0.55f, 0.1f, 1}, 0.12f);
  burst->startColor2 = {1, 0.95f, 0.2f, 1};
  burst->randomStartColor = true;
  burst->startSpeed = 2;
  burst->startLifetime = 3;
  burst->gravityModifier = 0.3f;
  burst->burstCount = 300;
  burst->maxParticles = 300;
  burst->colorOverLifetime = ColorGradient::StartEnd({1, 1, 1, 1}, {1, 1, 1, 0});
  burst->Play();
  for (int i = 0; i < 30; ++i)
    world.Step();
  Draw(world);
  EXPECT_TRUE(WritePng("particle_burst.png", kWidth, kHeight, pixels()));

  EXPECT_EQ(scene().particlesDrawnLastFrame(), 300u);
  // The dots are orange to yellow: much red, some green, little blue; the wall is blue.
  int dots = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb p = At(x, y);
      if (p.r > 150 && p.r > p.b + 60) ++dots;
    }
  EXPECT_GT(dots, 2000) << "a visible cloud";
  EXPECT_LT(dots, kWidth * kHeight / 3) << "dots, not a sheet";
  // Spread around the centre, half a second after the burst: about a metre out at 6 m.
  int left = 0, right = 0, up = 0, down = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb p = At(x, y);
      if (!(p.r > 150 && p.r > p.b + 60)) continue;
      (x < kWidth / 2 ? left : right)++;
      (y < kHeight / 2 ? down : up)++;
    }
  EXPECT_GT(std::min(left, right), dots / 4);
  EXPECT_GT(std::min(up, down), dots / 5);
}

TEST_F(ParticleDrawTest, MeshesHideParticlesBehindThemButNotInFrontOfThem) {
  Box({0, 0, 4}, {0.8f, 0.1f, 0.1f, 1}, {1, 1, 1});
  ParticleSystem* behind = System("Behind", {0, 0, 8}, {0, 1, 0, 1}, 1);
  behind->Emit(Vector3(0));
  Draw(world);
  EXPECT_LT(Centre().g, 60) << "hidden by the box";
  EXPECT_GT(Centre().r, 100);

  ParticleSystem* before = System("InFront", {0, 0, 2}, {0, 1, 0, 1}, 0.3f);
  before->Emit(Vector3(0));
  Draw(world);
  EXPECT_GT(Centre().g, 230) << "drawn over the box";
  EXPECT_LT(Centre().r, 30);
}

TEST_F(ParticleDrawTest, ParticlesDoNotWriteDepth) {
  // Drawn in the order their systems joined, the far green one comes after the near red one: had
  // the red one written depth, the green one would be hidden behind it.
  System("Near", {0, 0, 3}, {1, 0, 0, 1}, 0.5f)->Emit(Vector3(0));
  System("Far", {0, 0, 5}, {0, 1, 0, 1}, 1.5f)->Emit(Vector3(0));
  Draw(world);
  EXPECT_GT(Centre().g, 230);
  EXPECT_LT(Centre().r, 30);
}

TEST_F(ParticleDrawTest, AlphaAndSizeAreWhatIsSeen) {
  ParticleSystem* s = System("Faint", {0, 0, 5}, {1, 1, 1, 0.5f}, 1);
  s->Emit(Vector3(0));
  Draw(world);
  EXPECT_NEAR(Centre().g, 128, 12) << "half over black";
  // 1 m across at 5 m, with 40 degrees of view over the picture's height: the picture is
  // 2 * 5 * tan 20 metres high there.
  const float perMetre = kHeight / (2 * 5 * std::tan(glm::radians(20.0f)));
  int across = 0;
  for (int x = 0; x < kWidth; ++x)
    if (At(x, kHeight / 2).g > 60) ++across;
  EXPECT_NEAR(across, perMetre, 4);

  s->gameObject().SetActive(false);
  Draw(world);
  EXPECT_LT(Centre().g, 10) << "an inactive system is not drawn";
  EXPECT_EQ(scene().particlesDrawnLastFrame(), 0u);
}

}  // namespace
