// Labels are drawn over the scene and under the interface: at a size held between their
// canvas's bounds whatever their distance, pushed back inside the screen at an edge, and left
// out where the interface draws something over them.
#include <gtest/gtest.h>

#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace fl;
using fl::testing::OffscreenFixture;
using fl::testing::Rgb;

namespace {

constexpr int kW = OffscreenFixture::kWidth, kH = OffscreenFixture::kHeight;

// A camera at the origin looks along +z (40 degrees of view) over a black sky. The interface has
// a blue plate at the top centre (x 85..185, y 430..480 of the 270 x 480 picture). A gate's label
// (300 x 150 canvas units, 0.0045 world units each, so 0.675 tall) says "POPSICLE" in white and
// may be between 27 and 67.5 pixels tall (0.1 and 0.25 of the short side). At a depth of 8 one
// world unit is about 82 pixels, so the label is some 56 pixels tall there.
class LabelDrawTest : public ::testing::Test {
 protected:
  LabelDrawTest() {
    GameObject* eye = world.CreateObject("Camera");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 40;
    camera->backgroundColor = {0, 0, 0, 1};
    world.CreateObject("Sun")->AddComponent<DirectionalLight>()->ambient = {0.3f, 0.3f, 0.3f, 1};

    GameObject* hud = world.CreateObject("Hud");
    hud->AddComponent<Canvas>()->fitReference = true;  // 270 x 480: a quarter of the reference
    plate = world.CreateObject("Plate", &hud->transform());
    auto* rt = plate->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 1};
    rt->sizeDelta = {400, 200};
    plate->AddComponent<Image>()->color = {0, 0, 1, 1};

    label = world.CreateObject("GateLabel");
    label->transform().localScale = Vector3(0.0045f);
    auto* canvas = label->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::Label;
    canvas->labelMinHeight = 0.1f;
    canvas->labelMaxHeight = 0.25f;
    label->AddComponent<RectTransform>()->sizeDelta = {300, 150};
    GameObject* words = world.CreateObject("Text", &label->transform());
    auto* text = words->AddComponent<Text>();
    text->text = "POPSICLE";
    text->fontSize = 56;
    picture = std::make_unique<OffscreenFixture>();
  }

  // The label's canvas as the last picture laid it out.
  const UiCanvas& Laid() const {
    for (const UiCanvas& c : picture->renderer().layout().canvases())
      if (c.canvas == label->GetComponent<Canvas>()) return c;
    throw std::runtime_error("the label was not laid out");
  }
  Rect PlateRect() const { return picture->renderer().layout().Find(*plate)->rect; }
  int WhiteIn(const Rect& r) const {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(kH, int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(kW, int(r.x + r.width)); ++x)
        if (std::min({picture->At(x, y).r, picture->At(x, y).g, picture->At(x, y).b}) > 200) ++n;
    return n;
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  }

  World world;
  GameObject* plate;
  GameObject* label;
  std::unique_ptr<OffscreenFixture> picture;
};

TEST_F(LabelDrawTest, AGateLabelInTheUpperBandIsDrawnBesideTheHudAndOverTheWorld) {
  // A grey wall stands between the camera and the gate: the label is drawn over it all the same.
  GameObject* wall = world.CreateObject("Wall");
  wall->transform().localPosition = {0.8f, 1.2f, 5};
  wall->transform().localScale = {2, 2, 0.1f};
  wall->AddComponent<MeshRenderer>()->color = {0.3f, 0.3f, 0.35f, 1};
  label->transform().localPosition = {1.0f, 1.4f, 8};
  picture->Draw(world);
  EXPECT_TRUE(WritePng("label_upper_band.png", kW, kH, picture->pixels()));

  const UiCanvas& c = Laid();
  ASSERT_FALSE(c.hidden);
  EXPECT_GT(c.placed.y, kH * 0.6f) << "in the upper band of the screen";
  EXPECT_NEAR(c.placed.height, 0.675f / (8 * std::tan(glm::radians(20.0f))) * 240, 2);
  EXPECT_FALSE(Overlap(c.placed, PlateRect()));
  EXPECT_GT(WhiteIn(c.placed), 150) << "the word is drawn, over the wall";
  // The plate is untouched by it.
  EXPECT_EQ(WhiteIn(PlateRect()), 0);
}

TEST_F(LabelDrawTest, ALabelThatWouldMeetAHudControlIsLeftOut) {
  // Just under the plate, where it would show through it or cover it.
  label->transform().localPosition = {0, 2.7f, 8};
  picture->Draw(world);
  EXPECT_TRUE(Laid().hidden);
  EXPECT_EQ(WhiteIn({0, 0, float(kW), float(kH)}), 0);
  // The same label with the plate faded out is drawn there.
  plate->GetComponent<Image>()->color.a = 0;
  picture->Draw(world);
  EXPECT_FALSE(Laid().hidden);
  EXPECT_GT(WhiteIn(Laid().placed), 150);
}

TEST_F(LabelDrawTest, ItsSizeStaysBetweenItsBoundsNearAndFar) {
  struct Case {
    float depth;
    float height;  // pixels
  };
  for (const Case& k : {Case{1.5f, 67.5f}, Case{60, 27}}) {
    label->transform().localPosition = {0, 0, k.depth};
    picture->Draw(world);
    ASSERT_FALSE(Laid().hidden) << k.depth;
    EXPECT_NEAR(Laid().placed.height, k.height, 0.5f) << k.depth;
    EXPECT_NEAR(Laid().placed.width, k.height * 2, 1) << k.depth;
    EXPECT_GT(WhiteIn(Laid().placed), 40) << k.depth;
  }
}

TEST_F(LabelDrawTest, AtTheEdgeItIsPushedBackInsideAndOnceItsPointIsWellOffItIsGone) {
  label->transform().localPosition = {1.55f, 0, 8};  // 8 pixels in from the right edge
  picture->Draw(world);
  const Rect r = Laid().placed;
  ASSERT_FALSE(Laid().hidden);
  EXPECT_NEAR(r.x + r.width, kW, 0.01f) << "its right end meets the edge, no further";
  EXPECT_GE(r.x, 0);
  EXPECT_GT(WhiteIn({r.x + r.width - 20, r.y, 20, r.height}), 10) << "the end of the word shows";

  // Its point just beside the view (some 30 pixels, less than the label is wide): moved in.
  label->transform().localPosition = {2.0f, 0, 8};
  picture->Draw(world);
  ASSERT_FALSE(Laid().hidden);
  EXPECT_NEAR(Laid().placed.x + Laid().placed.width, kW, 0.01f);
  // Further off than the label is wide: gone, as is one behind the camera.
  label->transform().localPosition = {4.0f, 0, 8};
  picture->Draw(world);
  EXPECT_TRUE(Laid().hidden);
  label->transform().localPosition = {0, 0, -3};  // behind the camera
  picture->Draw(world);
  EXPECT_TRUE(Laid().hidden);
  EXPECT_EQ(WhiteIn({0, 0, float(kW), float(kH)}), 0);
}

}  // namespace
