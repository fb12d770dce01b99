// A strand drawn off-screen: a sphere segment repeated along a winding curve, tapering at both
// ends, as a soft-serve strand lies over the cones. The pictures are written next to the test
// binary (spline_strand.png, spline_strand_frozen.png) for a look by eye.
#include <gtest/gtest.h>

#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace fl;
using fl::testing::OffscreenFixture;
using fl::testing::Rgb;

namespace {

class SplineDrawTest : public ::testing::Test, protected OffscreenFixture {
 protected:
  SplineDrawTest() {
    GameObject* cam = world.CreateObject("Camera");
    cam->transform().SetPositionAndRotation({-0.3f, 5.5f, -2.2f}, math::Euler(55, 0, 0));
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->backgroundColor = {0.1f, 0.12f, 0.2f, 1};
    GameObject* sun = world.CreateObject("Sun");
    sun->transform().localRotation = math::Euler(50, 30, 0);
    sun->AddComponent<DirectionalLight>();

    cream = world.AdoptAsset(std::make_unique<Material>());
    cream->color = {0.98f, 0.9f, 0.75f, 1};
    strand = world.CreateObject("Strand");
    strand->AddComponent<MeshRenderer>()->material = cream;
    auto* computer = strand->AddComponent<SplineComputer>();
    computer->sampleRate = 12;
    const SplinePoint points[] = {{{-2.2f, 0, 0.5f}, 0.01f}, {{-1.4f, 0.1f, 1.6f}, 1},
                                  {{-0.2f, 0.2f, 1.2f}, 1},  {{0.8f, 0.2f, 2.2f}, 1},
                                  {{0.2f, 0.1f, 3.2f}, 1},   {{1.6f, 0, 3.8f}, 0.01f}};
    computer->SetPoints(points);
    auto* mesh = strand->AddComponent<SplineMesh>();
    SplineMeshChannel blobs;
    blobs.mesh = PrimitiveType::Sphere;
    blobs.count = 48;
    blobs.scale = {0.6f, 0.6f};
    mesh->channels = {blobs};
  }

  bool IsCream(const Rgb& p) const { return p.r > 120 && p.g > 100 && p.r > p.b + 25; }
  // Cream pixels, and their mean column.
  std::pair<int, float> CreamPixels() const {
    int n = 0;
    double sumX = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (IsCream(At(x, y))) ++n, sumX += x;
    return {n, n ? float(sumX / n) : 0};
  }
  void Save(const char* name) const {
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Rgb p = At(x, y);
        rgb.insert(rgb.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b)});
      }
    EXPECT_TRUE(WritePng(std::filesystem::path(SPLINE_PICTURES) / name, kWidth, kHeight, rgb));
  }

  World world;
  Material* cream;
  GameObject* strand;
};

TEST_F(SplineDrawTest, AStrandIsDrawnAlongItsCurveAndStaysWhenFrozen) {
  world.Step();
  world.Step();
  Draw(world);
  Save("spline_strand.png");
  const auto [drawn, meanX] = CreamPixels();
  EXPECT_GT(drawn, 3000) << "a strand across the picture";
  EXPECT_LT(drawn, kWidth * kHeight / 3) << "not a wall of cream";
  // Lit from above: the top of the strand is brighter than its flanks, so it reads as round.
  int brightest = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (IsCream(At(x, y))) brightest = std::max(brightest, At(x, y).r);
  EXPECT_GT(brightest, 220);

  // Frozen: the spline parts go, the mesh stays and moves with its object.
  world.Destroy(strand->GetComponent<SplineComputer>());
  world.Destroy(strand->GetComponent<SplineMesh>());
  world.Step();
  strand->transform().localPosition = {0.6f, 0, 0};
  world.Step();
  Draw(world);
  Save("spline_strand_frozen.png");
  const auto [frozen, frozenX] = CreamPixels();
  EXPECT_NEAR(frozen, drawn, drawn / 5) << "the same strand, a little further right";
  EXPECT_GT(frozenX, meanX + 10);
}

}  // namespace
