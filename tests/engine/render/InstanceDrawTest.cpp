// Instances keep their places in the instance buffer from frame to frame and move when their
// run outgrows its room: whatever the runs do between frames, each object is drawn where it is,
// and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace fl;
using fl::testing::OffscreenFixture;
using fl::testing::Rgb;

namespace {

constexpr float kDepth = 10;
constexpr int kSpots = 9;

// A black background, a camera at the origin looking along +z, and red boxes (or see-through
// spheres) on spots in a grid ten units ahead.
class InstanceDrawTest : public ::testing::Test, protected OffscreenFixture {
 protected:
  InstanceDrawTest() {
    GameObject* eye = world.CreateObject("Camera");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->backgroundColor = {0, 0, 0, 1};
    world.CreateObject("Sun")->AddComponent<DirectionalLight>();
    red = world.AdoptAsset(std::make_unique<Material>());
    red->color = {0.9f, 0.1f, 0.1f, 1};
    for (int i = 0; i < kSpots; ++i) {
      GameObject* o = world.CreateObject("Part");
      o->transform().localPosition = Spot(i);
      o->AddComponent<MeshRenderer>()->material = red;
      parts.push_back(o);
    }
  }

  static Vector3 Spot(int i) { return {float(i % 3 - 1) * 2, float(i / 3 - 1) * 3, kDepth}; }
  // Where the spot's centre lands in the picture.
  static std::pair<int, int> Pixel(int i) {
    const float halfHeight = kDepth * std::tan(glm::radians(30.0f));
    const float halfWidth = halfHeight * float(kWidth) / float(kHeight);
    const Vector3 p = Spot(i);
    return {int(kWidth / 2 + p.x / halfWidth * kWidth / 2),
            int(kHeight / 2 + p.y / halfHeight * kHeight / 2)};
  }
  // Only the spots in `shown` hold an active part.
  void Show(std::initializer_list<int> shown) {
    for (GameObject* o : parts)
      o->SetActive(false);
    for (int i : shown)
      parts[size_t(i)]->SetActive(true);
  }
  bool RedAt(int i) const {
    const auto [x, y] = Pixel(i);
    const Rgb c = At(x, y);
    return c.r > 60 && c.g < c.r / 2;
  }
  void ExpectRedExactlyAt(std::initializer_list<int> shown) {
    for (int i = 0; i < kSpots; ++i) {
      const bool expected = std::find(shown.begin(), shown.end(), i) != shown.end();
      EXPECT_EQ(RedAt(i), expected) << "spot " << i;
    }
  }

  World world;
  Material* red;
  std::vector<GameObject*> parts;
};

TEST_F(InstanceDrawTest, ARunThatGrowsShrinksAndGrowsAgainIsDrawnWhereItsObjectsAre) {
  for (const auto& shown : {std::initializer_list<int>{4},
                            {0, 4},
                            {0, 1, 2, 3, 4, 5, 6, 7, 8},
                            {7},
                            {1, 3, 5, 7},
                            {0, 1, 2, 3, 4, 5, 6, 7, 8}}) {
    Show(shown);
    Draw(world);
    ExpectRedExactlyAt(shown);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
}

TEST_F(InstanceDrawTest, RunsOfOneKindThatComeUpTwiceAmongSeeThroughOnesEachDrawTheirOwn) {
  // See-through parts go far to near: a box, a sphere and a box again, each its own run.
  for (int i : {0, 4, 8}) {
    parts[size_t(i)]->transform().localPosition.z = kDepth + float(i) * 0.01f;
    parts[size_t(i)]->GetComponent<MeshRenderer>()->color = {1, 1, 1, 0.8f};
  }
  parts[4]->GetComponent<MeshRenderer>()->mesh = PrimitiveType::Sphere;
  Show({0, 4, 8});
  Draw(world);
  ExpectRedExactlyAt({0, 4, 8});
  Show({0, 8});
  Draw(world);
  ExpectRedExactlyAt({0, 8});
  Show({0, 4, 8});
  Draw(world);
  ExpectRedExactlyAt({0, 4, 8});
}

}  // namespace
