/*
 * Draws a small 3D scene off screen and judges it by the colour of a few pixels. The fixture's
 * constructor builds camera, sky, sun and a red box; a test changes one thing, calls Draw, then
 * reads pixels with At. At returns the picture of the last Draw, so a change shows only after
 * drawing again. Colours are compared with margins, since shading adds to the plain material
 * colour.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SkyGradient.h"
#include "engine/render/SceneRenderer.h"
#include "tests/CaseName.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace fl;
using fl::testing::OffscreenFixture;
using fl::testing::Rgb;

namespace {

// A camera at the origin looking along +z, the sun shining from behind it, and a red unit box
// straight ahead: its near face, turned to the camera and the sun, fills the middle of the
// picture, fully lit. The ambient light is low, so a face seen from inside would be dark.
class SceneDrawTest : public ::testing::Test, protected OffscreenFixture {
 protected:
  SceneDrawTest() {
    cameraObject = world.CreateObject("Camera");
    camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->backgroundColor = {0, 0, 0, 1};
    sky = cameraObject->AddComponent<SkyGradient>();
    sky->topColor = {0, 0, 1, 1};
    sky->horizonColor = {0, 1, 0, 1};
    sky->bottomColor = {1, 0, 1, 1};
    GameObject* sun = world.CreateObject("Sun");
    auto* light = sun->AddComponent<DirectionalLight>();
    light->color = {1, 1, 1, 1};
    light->ambient = {0.1f, 0.1f, 0.1f, 1};
    red = world.AdoptAsset(std::make_unique<Material>());
    red->color = {0.8f, 0.1f, 0.1f, 1};
    box = world.CreateObject("Box");
    box->transform().localPosition = {0, 0, 4};
    auto* r = box->AddComponent<MeshRenderer>();
    r->material = red;
  }

  // Lit by the sun the face comes to at least about 0.8 * 255 = 204 in red, over the limit of 190.
  // With ambient light alone it would be near 0.8 * 0.1 * 255 = 20 and fail, so this also tells a
  // lit face from a dark one.
  bool CentreIsLitRed() {
    const Rgb c = At(kWidth / 2, kHeight / 2);
    return c.r > 190 && c.g < 90 && c.b < 90;
  }

  // A member, so it is destroyed before the OffscreenFixture base: the objects go while the
  // renderer and its context still exist.
  World world;
  GameObject* cameraObject;
  Camera* camera;
  SkyGradient* sky;
  Material* red;
  GameObject* box;
};

TEST_F(SceneDrawTest, TheSkyRunsFromHorizonToZenithBehindTheScene) {
  // The view is 40 degrees high, 20 to each side of its middle. Tilted up by 10, it runs from 30
  // degrees above the horizon to 10 below.
  cameraObject->transform().localRotation = math::Euler(-10, 0, 0);  // a little upwards
  Draw(world);
  const Rgb top = At(kWidth / 2, kHeight - 1);
  const Rgb low = At(kWidth / 2, 2);
  // Looking up 30 degrees at the top edge: mostly the zenith's blue, some of the horizon.
  const Color expected = sky->ColorAt(std::sin(glm::radians(30.0f)));
  EXPECT_NEAR(top.b, expected.b * 255, 12);
  EXPECT_NEAR(top.g, expected.g * 255, 12);
  EXPECT_GT(low.g, top.g);  // nearer the horizon
}

struct PoseCase {
  const char* what;
  // Gets the world as well, so that a case can create a parent for the box.
  std::function<void(World&, GameObject& box)> pose;
  bool centreRed;      // the box covers the middle, lit from the front
  // The near face is 3.5 m away, where 1 m is about 188 pixels. As built, the box ends about 94
  // pixels from the middle, short of 110.
  bool rightOfMiddle;  // the box shows 110 pixels right of the middle
};
// Found by GoogleTest through the type's namespace; it makes a failing case print its description
// instead of raw bytes.
void PrintTo(const PoseCase& c, std::ostream* os) {
  *os << c.what;
}

class ScenePoseTest : public SceneDrawTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(ScenePoseTest, DrawsActiveObjectsWhereTheirTransformsPutThem) {
  const PoseCase& c = GetParam();
  c.pose(world, *box);
  Draw(world);
  EXPECT_EQ(CentreIsLitRed(), c.centreRed) << c.what;
  const Rgb right = At(kWidth / 2 + 110, kHeight / 2);
  EXPECT_EQ(right.r > 150 && right.g < 90, c.rightOfMiddle) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScenePoseTest,
    ::testing::Values(
        PoseCase{"as built", [](World&, GameObject&) {}, true, false},
        PoseCase{"mirrored in x: still faces outwards",
                 [](World&, GameObject& b) {
                   // Mirroring one axis reverses the winding of the triangles. If the renderer did
                   // not allow for that, the inner faces would show, and those are dark.
                   b.transform().localScale = {-1, 1, 1};
                 },
                 true, false},
        PoseCase{"mirrored in two axes",
                 [](World&, GameObject& b) {
                   // Two mirrored axes cancel out and the winding is as before, so the renderer
                   // must not react to just any negative scale.
                   b.transform().localScale = {-1, -1, 1};
                 },
                 true, false},
        PoseCase{"inactive", [](World&, GameObject& b) { b.SetActive(false); }, false, false},
        PoseCase{"renderer disabled",
                 [](World&, GameObject& b) { b.GetComponent<MeshRenderer>()->SetEnabled(false); },
                 false, false},
        PoseCase{"moved right by its parent",
                 [](World& w, GameObject& b) {
                   GameObject* parent = w.CreateObject("Parent");
                   // The box ends up at (0.6, 0, 4), its near face spanning x = 0.1..1.1, or about
                   // 19 to 207 pixels right of the middle. That leaves the centre black and covers
                   // the probe at 110.
                   parent->transform().localPosition = {0.6f, 0, 0};
                   b.transform().SetParent(&parent->transform(), false);
                   b.transform().localPosition = {0, 0, 4};
                 },
                 false, true},
        PoseCase{"shrunk by its parent's scale",
                 [](World& w, GameObject& b) {
                   GameObject* parent = w.CreateObject("Parent");
                   parent->transform().localScale = {0.2f, 0.2f, 0.2f};
                   parent->transform().localPosition = {0, 0, 4};
                   b.transform().SetParent(&parent->transform(), false);
                   // The parent already stands 4 m ahead. The box shrinks to 0.2 m, about 17
                   // pixels to each side, still enough to cover the centre.
                   b.transform().localPosition = {0, 0, 0};
                 },
                 true, false},
        PoseCase{"behind the camera",
                 [](World&, GameObject& b) {
                   b.transform().localPosition = {0, 0, -4};
                 },
                 false, false}),
    frostline::testing::ByWhat());

TEST_F(SceneDrawTest, TheCameraTurnsTheViewInTheEnginesLeftHandedFrame) {
  // Yawing the camera 8 degrees to the right (+y) moves what is ahead to the left.
  box->transform().localScale = {0.3f, 0.3f, 0.3f};
  // At full size the box's near face reaches about 8.1 degrees to each side, so an 8 degree turn
  // would leave a sliver right of the middle. Shrunk to 0.3 it lies wholly on the left, some 67 to
  // 118 pixels from the middle.
  cameraObject->transform().localRotation = math::Euler(0, 8, 0);
  Draw(world);
  int left = 0, right = 0;
  for (int x = 0; x < kWidth; ++x) {
    const Rgb p = At(x, kHeight / 2);
    if (p.r > 150 && p.g < 90) (x < kWidth / 2 ? left : right)++;
  }
  EXPECT_GT(left, 0);
  EXPECT_EQ(right, 0);
}

TEST_F(SceneDrawTest, AWiderFieldOfViewShowsTheBoxSmaller) {
  // Draws before it counts, so each call measures the field of view set just before it.
  const auto redWidth = [&] {
    Draw(world);
    int n = 0;
    for (int x = 0; x < kWidth; ++x)
      if (At(x, kHeight / 2).r > 150 && At(x, kHeight / 2).g < 90) ++n;
    return n;
  };
  camera->fieldOfView = 30;
  const int narrow = redWidth();
  camera->fieldOfView = 60;
  const int wide = redWidth();
  // The width goes with 1 / tan(half the view): tan 30 / tan 15 is about 2.15, well over the 1.5
  // asked for. At 30 degrees the face is about 256 pixels wide and still fits in the 270.
  EXPECT_GT(narrow, wide * 3 / 2);
}

TEST_F(SceneDrawTest, ARunTimeMeshIsDrawnAndRedrawnWhenItChanges) {
  auto mesh = std::make_shared<Mesh>();
  // The mesh is shared with the renderer component, so vertices added to it below need no second
  // SetMesh.
  box->GetComponent<MeshRenderer>()->SetMesh(mesh);
  Draw(world);
  EXPECT_FALSE(CentreIsLitRed());  // empty so far
  // Points back at the camera and so into the sunlight; turned the other way the quad would not
  // count as lit.
  const Vector3 n(0, 0, -1);
  const uint32_t a = mesh->AddVertex({-1, -1, 0}, n, {0, 0});
  mesh->AddVertex({1, -1, 0}, n, {1, 0});
  mesh->AddVertex({1, 1, 0}, n, {1, 1});
  mesh->AddVertex({-1, 1, 0}, n, {0, 1});
  // Relies on AddVertex handing out consecutive indices, with a the first of the four.
  mesh->AddQuad(a, a + 1, a + 2, a + 3);
  // Comes after the last edit, because the mesh has already been drawn once while empty.
  mesh->MarkChanged();
  Draw(world);
  EXPECT_TRUE(CentreIsLitRed());
}

TEST_F(SceneDrawTest, MaterialColourAndTintAreWhatIsSeen) {
  red->color = {0.1f, 0.1f, 0.8f, 1};
  // The tint multiplies the material's colour channel by channel: blue becomes 0.8 * 0.5 = 0.4,
  // red and green stay at 0.1.
  box->GetComponent<MeshRenderer>()->color = {1, 1, 0.5f, 1};
  Draw(world);
  const Rgb c = At(kWidth / 2, kHeight / 2);
  // Fully lit with a faint highlight: about the drawn colour, 0.1 / 0.1 / 0.4.
  EXPECT_NEAR(c.b, 0.4f * 1.1f * 255 + 46, 20);
  // By the same sum red comes to about 0.1 * 1.1 * 255 + 46 = 74.
  EXPECT_LT(c.r, 90);
}

}  // namespace
