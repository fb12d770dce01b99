#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "engine/ui/UiRaycaster.h"
#include "tests/CaseName.h"
#include "tests/engine/ui/UiFixture.h"

FL_DEFINE_TYPE(fl::testing::PressCounter)

using namespace fl;
using fl::testing::UiFixture;

namespace {

// A 1080 x 1920 screen, so reference pixels are screen pixels.
constexpr float kW = 1080, kH = 1920;
const Vector2 kCentre{540, 960};

class RaycastTest : public ::testing::Test, protected UiFixture {
 protected:
  bool Tap(Vector2 at) { return raycaster.PressAt(world, at, kW, kH); }
  UiRaycaster raycaster;
};

TEST_F(RaycastTest, TheTopmostElementUnderThePointGetsTheTap) {
  // Two buttons overlap in the middle; the later sibling is drawn on top.
  Button* below = MakeButton(Element("Below", nullptr, {.5f, .5f}, {400, 400}, {-100, 0}));
  Button* above = MakeButton(Element("Above", nullptr, {.5f, .5f}, {400, 400}, {100, 0}));
  CanvasLayout layout;
  layout.Build(world, kW, kH);
  EXPECT_EQ(UiRaycaster::HandlerAt(layout, kCentre), above);
  EXPECT_EQ(UiRaycaster::HandlerAt(layout, kCentre + Vector2(-250, 0)), below);
  EXPECT_EQ(UiRaycaster::HandlerAt(layout, kCentre + Vector2(0, 300)), nullptr);
  EXPECT_TRUE(Tap(kCentre));
  EXPECT_FALSE(Tap({10, 10}));
  EXPECT_EQ(counter->presses, 1);
}

TEST_F(RaycastTest, ATapOnALabelPressesTheButtonAroundIt) {
  GameObject* start = Element("Start", nullptr, {.5f, .5f}, {600, 200});
  MakeButton(start);
  start->GetComponent<Image>()->color = {1, 1, 1, 0};  // invisible, still catches taps
  GameObject* label = world.CreateObject("Label", &start->transform());
  label->AddComponent<Text>()->text = "START";
  EXPECT_TRUE(Tap(kCentre));
  EXPECT_EQ(counter->presses, 1);
}

struct GateCase {
  const char* what;
  void (*setUp)(GameObject& overlay, Button& button);
  bool pressed;
};
void PrintTo(const GateCase& c, std::ostream* os) {
  *os << c.what;
}

class RaycastGateTest : public RaycastTest, public ::testing::WithParamInterface<GateCase> {};

// A full-screen overlay with a group sits above a button.
TEST_P(RaycastGateTest, GroupsAndControlStatesDecideWhetherTheButtonActs) {
  const GateCase& c = GetParam();
  Button* button = MakeButton(Element("Button", nullptr, {.5f, .5f}, {400, 200}));
  GameObject* overlay = world.CreateObject("Overlay", &canvasObject->transform());
  overlay->AddComponent<CanvasGroup>();
  overlay->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
  c.setUp(*overlay, *button);
  EXPECT_EQ(Tap(kCentre), c.pressed) << c.what;
  EXPECT_EQ(counter->presses, c.pressed ? 1 : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastGateTest,
    ::testing::Values(
        GateCase{"an overlay that blocks taps catches it", [](GameObject&, Button&) {}, false},
        GateCase{
            "an overlay fading out lets taps through",
            [](GameObject& o, Button&) { o.GetComponent<CanvasGroup>()->blocksRaycasts = false; },
            true},
        GateCase{"an inactive overlay is not there",
                 [](GameObject& o, Button&) { o.SetActive(false); }, true},
        GateCase{"a non-interactable button under a clear path does nothing",
                 [](GameObject& o, Button& b) {
                   o.SetActive(false);
                   b.interactable = false;
                 },
                 false},
        GateCase{"a disabled image does not catch taps",
                 [](GameObject& o, Button&) { o.GetComponent<Image>()->SetEnabled(false); }, true}),
    frostline::testing::ByWhat());

TEST_F(RaycastTest, ADisabledButtonTakesNoTapsWhileTheButtonsInsideItDo) {
  // As on the loss screen: the dimmed screen's own button is off until the game turns it on;
  // the text on it restarts.
  GameObject* screen = world.CreateObject("Screen", &canvasObject->transform());
  Button* screenButton = MakeButton(screen);
  screenButton->SetEnabled(false);
  GameObject* text = Element("Fail", &screen->transform(), {.5f, .5f}, {600, 150});
  text->AddComponent<Text>()->text = "LEVEL FAILED";
  Button* textButton = MakeButton(text);
  CanvasLayout layout;
  layout.Build(world, kW, kH);
  EXPECT_EQ(UiRaycaster::HandlerAt(layout, kCentre), textButton);
  EXPECT_EQ(UiRaycaster::HandlerAt(layout, {10, 10}), nullptr);
  EXPECT_FALSE(Tap({10, 10}));
  EXPECT_TRUE(Tap(kCentre));
  screenButton->SetEnabled(true);
  EXPECT_TRUE(Tap({10, 10}));
  EXPECT_EQ(counter->presses, 2);
}

struct TurnedCase {
  const char* what;
  Vector2 pivot;
  float degrees;
  Vector2 scale;
  Vector2 offset;  // of the tapped point from the screen's centre
  bool hit;
};
void PrintTo(const TurnedCase& c, std::ostream* os) {
  *os << c.what;
}

class TurnedControlTest : public RaycastTest, public ::testing::WithParamInterface<TurnedCase> {};

// A 400 x 100 button whose pivot sits at the screen's centre, turned and scaled about it: taps
// land on it where it is drawn, not where it would be upright.
TEST_P(TurnedControlTest, ATapHitsTheControlInsideItsTurnedRectangleOnly) {
  const TurnedCase& c = GetParam();
  GameObject* o = Element("Pointer", nullptr, {.5f, .5f}, {400, 100});
  o->GetComponent<RectTransform>()->pivot = c.pivot;
  o->transform().localRotation = math::Euler(0, 0, c.degrees);
  o->transform().localScale = {c.scale.x, c.scale.y, 1};
  MakeButton(o);
  EXPECT_EQ(Tap(kCentre + c.offset), c.hit) << c.what;
  EXPECT_EQ(counter->presses, c.hit ? 1 : 0) << c.what;
}

const Vector2 kMiddle{.5f, .5f}, kLeftEnd{0, .5f};

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnedControlTest,
    ::testing::Values(
        TurnedCase{"upright, near its right end", kMiddle, 0, {1, 1}, {180, 0}, true},
        TurnedCase{"upright, just above it", kMiddle, 0, {1, 1}, {0, 60}, false},
        TurnedCase{
            "a quarter turn: its old right end is empty", kMiddle, 90, {1, 1}, {180, 0}, false},
        TurnedCase{"a quarter turn: it now reaches up", kMiddle, 90, {1, 1}, {0, 180}, true},
        TurnedCase{"an eighth turn, along it", kMiddle, 45, {1, 1}, {100, 100}, true},
        TurnedCase{"an eighth turn, across it", kMiddle, 45, {1, 1}, {100, -100}, false},
        TurnedCase{
            "an eighth turn, inside its upright box only", kMiddle, 45, {1, 1}, {180, -40}, false},
        TurnedCase{"swung down about its left end", kLeftEnd, -90, {1, 1}, {0, -300}, true},
        TurnedCase{"swung down about its left end: not to the right",
                   kLeftEnd,
                   -90,
                   {1, 1},
                   {100, 0},
                   false},
        TurnedCase{"twice as long", kMiddle, 0, {2, 1}, {350, 0}, true},
        TurnedCase{"half as long", kMiddle, 0, {.5f, 1}, {150, 0}, false},
        TurnedCase{"mirrored", kMiddle, 0, {-1, 1}, {180, 0}, true},
        TurnedCase{"scaled to nothing", kMiddle, 0, {0, 1}, {0, 0}, false}),
    frostline::testing::ByWhat());

TEST_F(RaycastTest, PanelsInTheWorldTakeNoTaps) {
  // A world canvas whose plane happens to cover the screen's pixels, under an upright button.
  GameObject* panel = world.CreateObject("Panel");
  panel->AddComponent<Canvas>()->renderMode = CanvasRenderMode::World;
  auto* size = panel->AddComponent<RectTransform>();
  size->sizeDelta = {4000, 4000};
  MakeButton(world.CreateObject("WorldButton", &panel->transform()));
  EXPECT_FALSE(Tap(kCentre));
  EXPECT_EQ(counter->presses, 0);
}

TEST_F(RaycastTest, HeadlessClicksByNameStillWork) {
  MakeButton(Element("Named", nullptr, {.5f, .5f}, {10, 10}));
  EXPECT_TRUE(ui::Click("Named"));
  EXPECT_EQ(counter->presses, 1);
}

}  // namespace
