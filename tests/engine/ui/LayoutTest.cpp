#include <gtest/gtest.h>

#include "engine/ui/CanvasLayout.h"
#include "engine/ui/SafeArea.h"
#include "tests/CaseName.h"
#include "tests/engine/ui/UiFixture.h"

using namespace fl;
using fl::testing::UiFixture;

namespace {

struct PlaceCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  float scale;
  Rect expected;
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.what;
}

class PlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTest, PutsTheRectangleWhereItsAnchorsSay) {
  const PlaceCase& c = GetParam();
  RectTransform rt;
  rt.anchorMin = c.anchorMin;
  rt.anchorMax = c.anchorMax;
  rt.pivot = c.pivot;
  rt.sizeDelta = c.sizeDelta;
  rt.anchoredPosition = c.anchoredPosition;
  const Rect parent{100, 200, 1000, 2000};
  EXPECT_EQ(rt.Place(parent, c.scale), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceTest,
                         ::testing::Values(PlaceCase{"centred",
                                                     {.5f, .5f},
                                                     {.5f, .5f},
                                                     {.5f, .5f},
                                                     {200, 100},
                                                     {0, 0},
                                                     1,
                                                     {500, 1150, 200, 100}},
                                           PlaceCase{
                                               "top-right corner, pivot in its corner, moved in",
                                               {1, 1},
                                               {1, 1},
                                               {1, 1},
                                               {200, 100},
                                               {-20, -30},
                                               1,
                                               {880, 2070, 200, 100}},
                                           PlaceCase{"bottom-left at half scale",
                                                     {0, 0},
                                                     {0, 0},
                                                     {0, 0},
                                                     {200, 100},
                                                     {40, 60},
                                                     .5f,
                                                     {120, 230, 100, 50}},
                                           PlaceCase{"stretched over the parent with a margin",
                                                     {0, 0},
                                                     {1, 1},
                                                     {.5f, .5f},
                                                     {-100, -200},
                                                     {0, 0},
                                                     1,
                                                     {150, 300, 900, 1800}},
                                           PlaceCase{"a band across the top",
                                                     {0, 1},
                                                     {1, 1},
                                                     {.5f, 1},
                                                     {0, 300},
                                                     {0, 0},
                                                     1,
                                                     {100, 1900, 1000, 300}}),
                         frostline::testing::ByWhat());

TEST(CanvasScaleTest, FollowsTheReferenceResolutionByWidthHeightOrBoth) {
  Canvas c;
  struct {
    float match, width, height, expected;
  } cases[] = {
      {0, 540, 960, 0.5f},      // matched on width
      {1, 1080, 960, 0.5f},     // matched on height
      {0.5f, 2160, 960, 1.0f},  // twice as wide, half as tall: a log-space blend keeps 1
      {0.5f, 1080, 1920, 1.0f},
  };
  for (const auto& k : cases) {
    c.matchWidthOrHeight = k.match;
    EXPECT_FLOAT_EQ(c.ScaleFor(k.width, k.height), k.expected)
        << k.match << " " << k.width << "x" << k.height;
  }
}

// Fitted, the whole reference rectangle lies inside the screen: a tall phone keeps its width, a
// wide window its height, whatever matchWidthOrHeight says.
TEST(CanvasScaleTest, FittedTheReferenceFitsInsideAnyScreenBySideThatIsShortForIt) {
  Canvas c;
  c.fitReference = true;
  c.matchWidthOrHeight = 1;
  struct {
    float width, height, expected;
  } cases[] = {
      {1080, 1920, 1},            // 9:16
      {390, 844, 390 / 1080.0f},  // 9:19.5: the width
      {1080, 2520, 1},            // 9:21
      {1280, 720, 0.375f},        // a desktop window: the height
  };
  for (const auto& k : cases) {
    const float s = c.ScaleFor(k.width, k.height);
    EXPECT_FLOAT_EQ(s, k.expected) << k.width << "x" << k.height;
    EXPECT_LE(1080 * s, k.width + 1e-3f);
    EXPECT_LE(1920 * s, k.height + 1e-3f);
  }
}

class CanvasLayoutTest : public ::testing::Test, protected UiFixture {
 protected:
  const UiElement& Laid(const GameObject* o) {
    layout.Build(world, 540, 960);
    const UiElement* e = layout.Find(*o);
    if (!e) throw std::runtime_error(o->name + " is not laid out");
    return *e;
  }
  CanvasLayout layout;
};

TEST_F(CanvasLayoutTest, HoldsCornersOnAnyAspectRatio) {
  GameObject* label = Element("Level", nullptr, {0.5f, 1}, {300, 100}, {0, -100});
  GameObject* corner = Element("Sound", nullptr, {1, 1}, {100, 100}, {-80, -80});
  struct {
    float w, h;
  } screens[] = {{1080, 1920}, {1080, 2400}, {1440, 1920}, {540, 960}};
  for (const auto& s : screens) {
    layout.Build(world, s.w, s.h);
    const float k = canvasObject->GetComponent<Canvas>()->ScaleFor(s.w, s.h);
    const Rect l = layout.Find(*label)->rect;
    const Rect c = layout.Find(*corner)->rect;
    EXPECT_NEAR(l.center().x, s.w / 2, 1e-3f) << s.w << "x" << s.h;
    EXPECT_NEAR(l.y + l.height / 2, s.h - 100 * k, 1e-3f) << s.w << "x" << s.h;
    EXPECT_NEAR(c.center().x, s.w - 80 * k, 1e-3f) << s.w << "x" << s.h;
    EXPECT_NEAR(c.center().y, s.h - 80 * k, 1e-3f) << s.w << "x" << s.h;
    EXPECT_NEAR(c.width, 100 * k, 1e-3f);
  }
}

// A safe area's rectangle is the screen less the insets the platform reports, whatever its own
// anchors say, and what hangs from its corners stays clear of the notch and the home bar.
TEST_F(CanvasLayoutTest, ASafeAreaKeepsItsCornersClearOfWhatCoversTheScreen) {
  GameObject* safe = Element("Safe", nullptr, {0, 0}, {10, 10});
  safe->AddComponent<SafeArea>();
  GameObject* corner = Element("Restart", &safe->transform(), {0, 1}, {100, 100});
  corner->GetComponent<RectTransform>()->pivot = {0, 1};
  SafeArea::insets = {10, 40, 20, 60};
  layout.Build(world, 540, 960);
  SafeArea::insets = {};
  EXPECT_EQ(layout.Find(*safe)->rect, (Rect{10, 40, 510, 860}));
  const float k = canvasObject->GetComponent<Canvas>()->ScaleFor(540, 960);
  EXPECT_EQ(layout.Find(*corner)->rect, (Rect{10, 900 - 100 * k, 100 * k, 100 * k}));
  // With nothing reported it is the whole screen.
  layout.Build(world, 540, 960);
  EXPECT_EQ(layout.Find(*safe)->rect, (Rect{0, 0, 540, 960}));
}

TEST_F(CanvasLayoutTest, GroupAlphaMultipliesDownUnlessAGroupIgnoresItsParents) {
  GameObject* outer = world.CreateObject("Outer", &canvasObject->transform());
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = world.CreateObject("Inner", &outer->transform());
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* leaf = world.CreateObject("Leaf", &inner->transform());
  GameObject* apart = world.CreateObject("Apart", &inner->transform());
  auto* own = apart->AddComponent<CanvasGroup>();
  own->alpha = 0.8f;
  own->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(Laid(outer).alpha, 0.5f);
  EXPECT_FLOAT_EQ(Laid(leaf).alpha, 0.25f);
  EXPECT_FLOAT_EQ(Laid(apart).alpha, 0.8f);
}

TEST_F(CanvasLayoutTest, ElementsWithoutARectFillTheirParentAndInactiveOnesAreLeftOut) {
  GameObject* panel = Element("Panel", nullptr, {0.5f, 0.5f}, {400, 200});
  GameObject* fill = world.CreateObject("Fill", &panel->transform());
  GameObject* hidden = world.CreateObject("Hidden", &panel->transform());
  GameObject* underHidden = world.CreateObject("UnderHidden", &hidden->transform());
  hidden->SetActive(false);
  EXPECT_EQ(Laid(fill).rect, Laid(panel).rect);
  layout.Build(world, 540, 960);
  EXPECT_EQ(layout.Find(*hidden), nullptr);
  EXPECT_EQ(layout.Find(*underHidden), nullptr);
}

TEST_F(CanvasLayoutTest, ScaleGrowsAnElementAndItsChildrenAboutItsPivot) {
  GameObject* panel = Element("Panel", nullptr, {0.5f, 0.5f}, {400, 200});
  GameObject* child = Element("Child", &panel->transform(), {1, 1}, {40, 40});
  const Rect before = Laid(panel).rect;
  const Rect childBefore = Laid(child).rect;
  panel->transform().localScale = {1.5f, 1.5f, 1};
  const Rect after = Laid(panel).rect;
  EXPECT_FLOAT_EQ(after.width, before.width * 1.5f);
  EXPECT_FLOAT_EQ(after.center().x, before.center().x);
  EXPECT_FLOAT_EQ(after.center().y, before.center().y);
  // The child at the panel's corner moves out with the corner and grows too.
  const Rect childAfter = Laid(child).rect;
  EXPECT_FLOAT_EQ(childAfter.center().x - after.center().x,
                  1.5f * (childBefore.center().x - before.center().x));
  EXPECT_FLOAT_EQ(childAfter.width, childBefore.width * 1.5f);
  EXPECT_FLOAT_EQ(Laid(child).scale, 1.5f * 0.5f);  // canvas at half the reference size
}

TEST_F(CanvasLayoutTest, DrawsCanvasesBySortingOrderThenParentsBeforeChildren) {
  GameObject* top = world.CreateObject("TopCanvas");
  top->AddComponent<Canvas>()->sortingOrder = 1;
  GameObject* overlay = world.CreateObject("Overlay", &top->transform());
  GameObject* a = world.CreateObject("A", &canvasObject->transform());
  GameObject* a1 = world.CreateObject("A1", &a->transform());
  GameObject* b = world.CreateObject("B", &canvasObject->transform());
  layout.Build(world, 540, 960);
  std::vector<const GameObject*> order;
  for (const UiElement& e : layout.elements())
    order.push_back(e.object);
  EXPECT_EQ(order, (std::vector<const GameObject*>{a, a1, b, overlay}));
}

}  // namespace

namespace {

void ExpectNear(Vector3 got, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(got.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, expected.z, 1e-4f) << what;
}

void ExpectNear(const Rect& got, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(got.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, expected.height, 1e-3f) << what;
}

// On a 1080 x 1920 screen reference pixels are screen pixels.
class TurnedLayoutTest : public ::testing::Test, protected UiFixture {
 protected:
  const UiElement& Laid(const GameObject* o) {
    layout.Build(world, 1080, 1920);
    const UiElement* e = layout.Find(*o);
    if (!e) throw std::runtime_error(o->name + " is not laid out");
    return *e;
  }
  CanvasLayout layout;
};

TEST_F(TurnedLayoutTest, APointerOnADialTurnsWithTheDialAndThenAboutItsOwnPivot) {
  // A dial in the middle of the screen, and a pointer standing on the dial's top edge.
  GameObject* dial = Element("Dial", nullptr, {.5f, .5f}, {400, 400});
  GameObject* pointer = Element("Pointer", &dial->transform(), {.5f, 1}, {20, 100});
  pointer->GetComponent<RectTransform>()->pivot = {0.5f, 0};
  ExpectNear(Laid(pointer).rect, {530, 1160, 20, 100}, "at rest");

  // The dial turns a quarter counter-clockwise about its centre: the pointer now stands on its
  // left edge, lying down to the left.
  dial->transform().localRotation = math::Euler(0, 0, 90);
  ExpectNear(Laid(pointer).rect, {240, 950, 100, 20}, "dial turned");
  // Turned back a quarter about its own foot, it points up from there.
  pointer->transform().localRotation = math::Euler(0, 0, -90);
  ExpectNear(Laid(pointer).rect, {330, 960, 20, 100}, "pointer turned back");
  // Scaled after the turn, about the same foot.
  pointer->transform().localScale = {1, 2, 1};
  ExpectNear(Laid(pointer).rect, {330, 960, 20, 200}, "pointer stretched");
  // Its own rectangle is still the one its anchors give; only the map onto the screen changed.
  ExpectNear(Laid(pointer).local, {530, 1160, 20, 100}, "own rectangle");
  EXPECT_NEAR(Laid(pointer).scale, 2, 1e-5f);
}

TEST_F(TurnedLayoutTest, OnlyTheTurnAboutZCounts) {
  GameObject* bar = Element("Bar", nullptr, {.5f, .5f}, {400, 100});
  bar->transform().localRotation = math::Euler(0, 30, 0);  // a yaw means nothing on a screen
  ExpectNear(Laid(bar).rect, {340, 910, 400, 100}, "yawed");
  bar->transform().localRotation = math::Euler(0, 0, 180);
  ExpectNear(Laid(bar).rect, {340, 910, 400, 100}, "upside down");
  EXPECT_NEAR(Laid(bar).toPlane.x.x, -1, 1e-5f);
}

struct WorldCase {
  const char* what;
  Vector3 position;
  Vector3 euler;
  bool faceCamera;
  Vector3 bottomLeft, topRight;  // of the fill, in the world
};
void PrintTo(const WorldCase& c, std::ostream* os) {
  *os << c.what;
}

class WorldCanvasTest : public ::testing::TestWithParam<WorldCase> {};

// A bar of 200 x 40 canvas units with its pivot at the middle of its bottom edge, at scale 0.01:
// two world units wide and 0.4 tall, standing on its transform's position. The camera looks
// down the z axis, turned 90 degrees about z.
TEST_P(WorldCanvasTest, ThePanelStandsWhereItsTransformPutsIt) {
  const WorldCase& c = GetParam();
  World world;
  GameObject* holder = world.CreateObject("Boss");
  holder->transform().localPosition = {10, 0, 0};
  GameObject* bar = world.CreateObject("Bar", &holder->transform());
  bar->transform().localPosition = c.position;
  bar->transform().localRotation = math::Euler(c.euler);
  bar->transform().localScale = {0.01f, 0.01f, 0.01f};
  auto* canvas = bar->AddComponent<Canvas>();
  canvas->renderMode = CanvasRenderMode::World;
  canvas->faceCamera = c.faceCamera;
  auto* own = bar->AddComponent<RectTransform>();
  own->sizeDelta = {200, 40};
  own->pivot = {0.5f, 0};
  GameObject* fill = world.CreateObject("Fill", &bar->transform());
  auto* rt = fill->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  fill->AddComponent<Image>();
  GameObject* eye = world.CreateObject("Eye");
  eye->transform().localPosition = {0, 0, -10};
  eye->transform().localRotation = math::Euler(0, 0, 90);

  CanvasLayout layout;
  layout.Build(world, 1080, 1920, &eye->transform());
  const UiElement* e = layout.Find(*fill);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(layout.canvases()[e->canvas].worldSpace);
  ExpectNear(layout.WorldPoint(*e, e->local.min()), c.bottomLeft, "bottom left");
  ExpectNear(layout.WorldPoint(*e, e->local.max()), c.topRight, "top right");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldCanvasTest,
    ::testing::Values(
        WorldCase{"upright", {0, 2, 0}, {0, 0, 0}, false, {9, 2, 0}, {11, 2.4f, 0}},
        WorldCase{
            "moved and yawed a quarter", {1, 2, 3}, {0, 90, 0}, false, {11, 2, 4}, {11, 2.4f, 2}},
        WorldCase{"facing the camera, whatever its own yaw",
                  {0, 2, 0},
                  {0, 90, 0},
                  true,
                  {10, 1, 0},
                  {9.6f, 3, 0}}),
    frostline::testing::ByWhat());

TEST(WorldCanvasOrderTest, WorldCanvasesComeAfterTheScreenOnesFarToNear) {
  World world;
  GameObject* screen = world.CreateObject("Screen");
  screen->AddComponent<Canvas>();
  const auto panel = [&](const char* name, float z) {
    GameObject* o = world.CreateObject(name);
    o->transform().localPosition = {0, 0, z};
    o->AddComponent<Canvas>()->renderMode = CanvasRenderMode::World;
    return o->GetComponent<Canvas>();
  };
  const Canvas* near = panel("Near", 2);
  const Canvas* far = panel("Far", 9);
  GameObject* eye = world.CreateObject("Eye");
  CanvasLayout layout;
  layout.Build(world, 1080, 1920, &eye->transform());
  ASSERT_EQ(layout.canvases().size(), 3u);
  EXPECT_EQ(layout.canvases()[0].canvas, screen->GetComponent<Canvas>());
  EXPECT_EQ(layout.canvases()[1].canvas, far);
  EXPECT_EQ(layout.canvases()[2].canvas, near);
}

}  // namespace
