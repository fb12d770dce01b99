// The products a gate makes of a cone look different from each other and from the cone: each of
// the game's product looks, drawn alone in the same place, makes a picture of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/render/PngFile.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace fl;
using fl::testing::OffscreenFixture;
using fl::testing::Rgb;

namespace {

constexpr const char* kLooks[] = {"visual_cone", "visual_milkshake", "visual_popsicle",
                                  "visual_sundae"};
constexpr int kW = OffscreenFixture::kWidth, kH = OffscreenFixture::kHeight;

// One look, as a unit carries it, 3 ahead of a camera that looks at it slightly from above, on
// black; its picture is kept as product_<look>.png for a person to compare.
std::vector<uint8_t> Picture(const char* look) {
  const std::filesystem::path dir =
      OffscreenFixture::contentRoot().string() + std::string("_") + look;
  std::filesystem::create_directories(dir / "templates");
  const std::filesystem::path content = FROSTLINE_TEST_CONTENT;
  std::filesystem::copy_file(content / "materials.json", dir / "materials.json",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(content / "templates" / (std::string(look) + ".json"),
                             dir / "templates" / (std::string(look) + ".json"),
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(dir / "scene.json") << R"({"objects": [{"name": "Unit", "transform": {
      "position": [0, -0.45, 3], "scale": [0.6, 0.6, 0.6]}, "children": [
      {"instance": "templates/)" << look
                                    << R"("}]}]})";
  World world;
  GameObject* eye = world.CreateObject("Camera");
  eye->transform().localRotation = math::Euler(10, 0, 0);
  auto* camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 40;
  camera->backgroundColor = {0, 0, 0, 1};
  auto* sun = world.CreateObject("Sun")->AddComponent<DirectionalLight>();
  sun->transform().localRotation = math::Euler(40, 30, 0);
  ContentLoader(world, dir).BuildScene("scene.json");
  OffscreenFixture picture;
  picture.Draw(world);
  WritePng("product_" + std::string(look) + ".png", kW, kH, picture.pixels());
  std::filesystem::remove_all(dir);
  return picture.pixels();
}

bool Background(const std::vector<uint8_t>& p, size_t i) {
  return p[i] < 8 && p[i + 1] < 8 && p[i + 2] < 8;
}

TEST(ProductLookTest, EveryProductLooksUnlikeEveryOther) {
  std::vector<std::vector<uint8_t>> pictures;
  for (const char* look : kLooks) {
    pictures.push_back(Picture(look));
    int drawn = 0;
    for (size_t i = 0; i < pictures.back().size(); i += 3)
      drawn += !Background(pictures.back(), i);
    EXPECT_GT(drawn, 3000) << look << " is drawn, big enough to see";
  }
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b) {
      // Pixels where one shows the product and the other the sky (a different outline), and
      // pixels where both show it in clearly different colours.
      int outline = 0, colour = 0;
      const auto& p = pictures[a];
      const auto& q = pictures[b];
      for (size_t i = 0; i < p.size(); i += 3) {
        if (Background(p, i) != Background(q, i)) {
          ++outline;
        } else if (!Background(p, i)) {
          const int d =
              std::abs(p[i] - q[i]) + std::abs(p[i + 1] - q[i + 1]) + std::abs(p[i + 2] - q[i + 2]);
          colour += d > 90;
        }
      }
      EXPECT_GT(outline, 1500) << kLooks[a] << " and " << kLooks[b] << " share an outline";
      EXPECT_GT(outline + colour, 4000) << kLooks[a] << " and " << kLooks[b] << " look alike";
    }
}

}  // namespace
