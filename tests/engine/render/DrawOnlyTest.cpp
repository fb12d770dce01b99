// What changes only the picture: a drawn scale squashes or stretches an object and what is under
// it about its origin, and the camera's draw offset moves the eye; neither moves a transform.
#include <gtest/gtest.h>

#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/DrawnScale.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace fl;
using fl::testing::OffscreenFixture;
using fl::testing::Rgb;

namespace {

// The eye at the origin looking along +z at a red unit box 4 ahead, on black.
class DrawOnlyTest : public ::testing::Test, protected OffscreenFixture {
 protected:
  DrawOnlyTest() {
    eye = world.CreateObject("Eye");
    camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->backgroundColor = {0, 0, 0, 1};
    world.CreateObject("Sun")->AddComponent<DirectionalLight>()->ambient = {0.3f, 0.3f, 0.3f, 1};
    red = world.AdoptAsset(std::make_unique<Material>());
    red->color = {0.9f, 0.1f, 0.1f, 1};
    holder = world.CreateObject("Holder");
    holder->transform().localPosition = {0, -0.5f, 4};  // its origin at the box's foot
    box = world.CreateObject("Box");
    box->transform().SetParent(&holder->transform(), false);
    box->transform().localPosition = {0, 0.5f, 0};
    box->AddComponent<MeshRenderer>()->material = red;
  }

  static bool Red(const Rgb& p) { return p.r > 150 && p.r > p.g + 100 && p.r > p.b + 100; }
  // The red pixels of a row or a column through the middle, and where the red begins.
  struct Run {
    int count = 0, first = -1;
  };
  Run Column(int x) const {
    Run r;
    for (int y = 0; y < kHeight; ++y)
      if (Red(At(x, y)) && r.count++ == 0) r.first = y;
    return r;
  }
  Run Row(int y) const {
    Run r;
    for (int x = 0; x < kWidth; ++x)
      if (Red(At(x, y)) && r.count++ == 0) r.first = x;
    return r;
  }

  World world;
  GameObject* eye;
  Camera* camera;
  Material* red;
  GameObject* holder;
  GameObject* box;
};

TEST_F(DrawOnlyTest, ADrawnScaleStretchesWhatIsUnderItAboutItsOriginAndMovesNothing) {
  Draw(world);
  const Run plain = Column(kWidth / 2), plainRow = Row(kHeight / 2);
  ASSERT_GT(plain.count, 40);

  auto* squash = holder->AddComponent<DrawnScale>();
  squash->scale = {0.5f, 1.6f, 1};
  Draw(world);
  const Run tall = Column(kWidth / 2);
  // Taller by the stretch (the near face a little more, being nearer), standing on the same foot.
  EXPECT_NEAR(float(tall.count) / float(plain.count), 1.6f, 0.12f);
  EXPECT_NEAR(tall.first, plain.first, 2) << "the foot stays put";
  const Run thin = Row(kHeight / 2 - plain.count / 4);
  EXPECT_NEAR(float(thin.count) / float(plainRow.count), 0.5f, 0.06f);
  EXPECT_EQ(box->transform().position(), Vector3(0, 0, 4)) << "the transform is untouched";
  EXPECT_EQ(holder->transform().localScale, Vector3(1));

  squash->SetEnabled(false);
  Draw(world);
  EXPECT_EQ(Column(kWidth / 2).count, plain.count) << "a disabled one draws plain";
}

TEST_F(DrawOnlyTest, TheDrawOffsetMovesTheEyeAndNotTheCamera) {
  Draw(world);
  const Run plain = Row(kHeight / 2);
  const glm::mat4 plainView = renderer().scene().view().viewProjection;
  camera->drawOffset = {0.15f, 0, 0};  // the eye to the right: the box to the left
  Draw(world);
  const Run moved = Row(kHeight / 2);
  EXPECT_EQ(moved.count, plain.count);
  // 0.15 of the 3.5 to the near face, with tan 20° × 270/480 of it showing each side of middle.
  const float expected = 0.15f / (3.5f * std::tan(glm::radians(20.0f)) * 270 / 480) * (kWidth / 2);
  EXPECT_NEAR(float(plain.first - moved.first), expected, 3);
  EXPECT_EQ(eye->transform().position(), Vector3(0)) << "what the game reads stays";
  EXPECT_NE(renderer().scene().view().viewProjection, plainView)
      << "what labels are placed by follows";
}

}  // namespace
