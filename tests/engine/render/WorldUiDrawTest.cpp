#include <gtest/gtest.h>

#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace fl;
using fl::testing::OffscreenFixture;
using fl::testing::Rgb;

namespace {

// A camera at the origin looks along +z (40 degrees of view) at a grey box 4 units ahead. Over
// the box floats its bar, a world canvas facing the camera: a name above a health bar filled to
// 60%. A magenta panel stands behind the box, wider than it. On the screen canvas a yellow
// pointer leans an eighth of a turn to the right from its foot near the bottom.
//
// Where things land on the 270 x 480 picture (the centre is 135, 240; at a depth of 4 one world
// unit is about 165 pixels):
//   box front face      x  82..188, y 134..240
//   bar (1.2 x 0.5)     x  36..234, y 298..380: the bar in its lower 40%, the name above
//   magenta panel       x  25..245, y 152..262 (at a depth of 6)
//   pointer             from (135, 48) up and to the right for 90 pixels
// The picture is kept as world_ui.png in the test's working directory (its folder under build/),
// for a person to look at.
class WorldUiDrawTest : public ::testing::Test {
 protected:
  WorldUiDrawTest() {
    GameObject* eye = world.CreateObject("Camera");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->backgroundColor = {0, 0, 0, 1};
    world.CreateObject("Sun")->AddComponent<DirectionalLight>()->ambient = {0.3f, 0.3f, 0.3f, 1};
    auto* grey = world.AdoptAsset(std::make_unique<Material>());
    grey->color = {0.5f, 0.5f, 0.55f, 1};
    GameObject* box = world.CreateObject("Box");
    box->transform().localPosition = {0, -0.3f, 4};
    box->transform().localScale = {0.6f, 0.6f, 0.6f};
    box->AddComponent<MeshRenderer>()->material = grey;

    // The bar hangs from the box, as it would on the boss: 240 x 100 canvas units at 0.005.
    GameObject* bar = WorldCanvas("BossBar", &box->transform(), {240, 100}, {0.5f, 0}, 0.005f);
    bar->transform().localPosition = {0, 1.0833f, 0};        // 0.35 above the ground, in box units
    bar->transform().localRotation = math::Euler(0, 60, 0);  // facing the camera undoes this
    bar->GetComponent<Canvas>()->faceCamera = true;
    GameObject* back = Element("Back", bar, {0, 0}, {1, 0.4f});
    back->AddComponent<Image>()->color = {0.15f, 0.15f, 0.15f, 1};
    fill = Element("Fill", back, {0, 0}, {1, 1})->AddComponent<Image>();
    fill->color = {0.2f, 0.9f, 0.3f, 1};
    fill->fillAmount = 0.6f;
    auto* name = Element("Name", bar, {0, 0.45f}, {1, 1})->AddComponent<Text>();
    name->text = "BOSS";
    name->fontSize = 60;

    GameObject* panel = WorldCanvas("Panel", nullptr, {200, 100}, {0.5f, 0.5f}, 0.01f);
    panel->transform().localPosition = {0, -0.3f, 6};
    Element("Magenta", panel, {0, 0}, {1, 1})->AddComponent<Image>()->color = {1, 0, 1, 1};

    GameObject* screen = world.CreateObject("Screen");
    screen->AddComponent<Canvas>();
    pointer = world.CreateObject("Pointer", &screen->transform());
    auto* rt = pointer->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.1f};
    rt->pivot = {0.5f, 0};
    rt->sizeDelta = {24, 360};
    pointer->transform().localRotation = math::Euler(0, 0, -45);
    pointer->AddComponent<Image>()->color = {1, 0.9f, 0.1f, 1};

    picture = std::make_unique<OffscreenFixture>();
  }

  GameObject* WorldCanvas(const char* name, Transform* parent, Vector2 size, Vector2 pivot,
                          float scale) {
    GameObject* o = world.CreateObject(name, parent);
    o->transform().localScale = Vector3(scale) / (parent ? parent->localScale : Vector3(1));
    o->AddComponent<Canvas>()->renderMode = CanvasRenderMode::World;
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->pivot = pivot;
    return o;
  }
  // Stretched between two anchors of its parent.
  GameObject* Element(const char* name, GameObject* parent, Vector2 from, Vector2 to) {
    GameObject* o = world.CreateObject(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = from;
    rt->anchorMax = to;
    rt->sizeDelta = {0, 0};
    return o;
  }

  static bool Magenta(Rgb c) { return c.r > 200 && c.b > 200 && c.g < 60; }
  static bool Green(Rgb c) { return c.g > 180 && c.r < 100 && c.b < 120; }
  static bool Yellow(Rgb c) { return c.r > 200 && c.g > 180 && c.b < 80; }
  static bool White(Rgb c) { return std::min({c.r, c.g, c.b}) > 200; }

  World world;
  Image* fill;
  GameObject* pointer;
  std::unique_ptr<OffscreenFixture> picture;
};

TEST_F(WorldUiDrawTest, ALabelAndABarFloatOverTheBoxAndAPanelBehindItIsHidden) {
  picture->Draw(world);
  EXPECT_TRUE(WritePng("world_ui.png", OffscreenFixture::kWidth, OffscreenFixture::kHeight,
                       picture->pixels()));

  // The panel shows beside the box and not through it.
  EXPECT_TRUE(Magenta(picture->At(50, 207)));
  EXPECT_TRUE(Magenta(picture->At(220, 207)));
  const Rgb box = picture->At(135, 187);
  EXPECT_FALSE(Magenta(box));
  EXPECT_GT(box.b, 40) << "the box is lit grey";

  // The bar is filled over its left 60% (up to x 155), dark beyond.
  EXPECT_TRUE(Green(picture->At(60, 314)));
  EXPECT_TRUE(Green(picture->At(145, 314)));
  EXPECT_FALSE(Green(picture->At(170, 314)));
  EXPECT_LT(picture->At(215, 314).Brightest(), 60);
  // The name is drawn above the bar, inside the canvas, and nowhere else around.
  EXPECT_GT(picture->CountBright(36, 336, 234, 380, 200), 300);
  EXPECT_EQ(picture->CountBright(0, 384, 270, 480, 30), 0);

  // Less health, less bar.
  fill->fillAmount = 0.25f;
  picture->Draw(world);
  EXPECT_TRUE(Green(picture->At(60, 314)));
  EXPECT_FALSE(Green(picture->At(145, 314)));
}

TEST_F(WorldUiDrawTest, ATurnedElementIsDrawnTurned) {
  picture->Draw(world);
  // Along the leaning pointer, and not where it would stand upright.
  EXPECT_TRUE(Yellow(picture->At(135 + 42, 48 + 42)));
  EXPECT_TRUE(Yellow(picture->At(135 + 60, 48 + 60)));
  EXPECT_FALSE(Yellow(picture->At(135, 48 + 60)));
  // Upright again, it stands straight up.
  pointer->transform().localRotation = Quaternion(1, 0, 0, 0);
  picture->Draw(world);
  EXPECT_TRUE(Yellow(picture->At(135, 48 + 60)));
  EXPECT_FALSE(Yellow(picture->At(135 + 42, 48 + 42)));
}

}  // namespace
