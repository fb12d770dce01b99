// Scenery with a SeeThrough goes see-through where it stands between the eye and a
// SeeThroughFocus, and only there.
#include <gtest/gtest.h>

#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SeeThrough.h"
#include "engine/render/PngFile.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace fl;
using fl::testing::OffscreenFixture;
using fl::testing::Rgb;

namespace {

// A camera at the origin looks along +z at a red unit 8 ahead (a focus); a grey machine body
// stands 4 ahead, square in front of it, and would hide it. The unit is at the picture's centre.
class SeeThroughDrawTest : public ::testing::Test {
 protected:
  SeeThroughDrawTest() {
    GameObject* eye = world.CreateObject("Camera");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->backgroundColor = {0, 0, 0, 1};
    auto* sun = world.CreateObject("Sun")->AddComponent<DirectionalLight>();
    sun->ambient = {0.6f, 0.6f, 0.6f, 1};
    sun->transform().localRotation = math::Euler(30, 20, 0);

    unit = world.CreateObject("Unit");
    unit->transform().localPosition = {0, 0, 8};
    unit->AddComponent<MeshRenderer>()->color = {1, 0.1f, 0.1f, 1};
    unit->AddComponent<SeeThroughFocus>()->radius = 0.5f;

    machine = world.CreateObject("Machine");
    machine->transform().localPosition = {0, 0, 4};
    machine->AddComponent<SeeThrough>()->alpha = 0.3f;
    GameObject* body = world.CreateObject("Body", &machine->transform());
    body->transform().localScale = {1.5f, 1.5f, 0.2f};
    body->AddComponent<MeshRenderer>()->color = {0.6f, 0.6f, 0.6f, 1};
    picture = std::make_unique<OffscreenFixture>();
  }
  Rgb Centre() const { return picture->At(135, 240); }
  static bool Grey(Rgb c) { return std::abs(c.r - c.b) < 20 && c.r > 60; }
  static bool Reddish(Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }

  World world;
  GameObject* unit;
  GameObject* machine;
  std::unique_ptr<OffscreenFixture> picture;
};

TEST_F(SeeThroughDrawTest, AMachineBetweenTheCameraAndTheColumnIsSeeThrough) {
  picture->Draw(world);
  EXPECT_TRUE(WritePng("see_through.png", OffscreenFixture::kWidth, OffscreenFixture::kHeight,
                       picture->pixels()));
  const Rgb through = Centre();
  EXPECT_TRUE(Reddish(through)) << through.r << " " << through.g << " " << through.b;

  // Off: the same machine without its SeeThrough hides the unit.
  machine->GetComponent<SeeThrough>()->SetEnabled(false);
  picture->Draw(world);
  EXPECT_TRUE(Grey(Centre())) << Centre().r << " " << Centre().g << " " << Centre().b;
  // And with nothing to watch, nothing gives way.
  machine->GetComponent<SeeThrough>()->SetEnabled(true);
  unit->GetComponent<SeeThroughFocus>()->SetEnabled(false);
  picture->Draw(world);
  EXPECT_TRUE(Grey(Centre()));
}

TEST_F(SeeThroughDrawTest, SceneryThatIsNotInTheWayStaysSolid) {
  // Beside the unit on the screen (from x 226 on, the unit ends at 176): solid grey.
  machine->transform().localPosition = {1.3f, 0, 4};
  picture->Draw(world);
  EXPECT_TRUE(Grey(picture->At(250, 240)));
  EXPECT_TRUE(Reddish(Centre()));
  // Behind the unit, twice as large: solid round it, the unit in front.
  machine->transform().localPosition = {0, 0, 12};
  machine->transform().localScale = {2, 2, 1};
  picture->Draw(world);
  EXPECT_TRUE(Grey(picture->At(135 + 60, 240)));
  EXPECT_TRUE(Reddish(Centre()));
}

}  // namespace
