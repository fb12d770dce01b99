// What the column does to be felt, in the game's own scene and changing nothing it computes: a
// unit squashes and stretches as it joins while its collider and transform stay as the game sets
// them, the view kicks on a big gain and shakes on a loss while the camera the game steers goes
// its own way, and a light trail follows the hand.
#include <cmath>
#include <functional>

#include "engine/core/Camera.h"
#include "engine/graphics/DrawnScale.h"
#include "game/crowd/CameraKick.h"
#include "game/crowd/HandTrail.h"
#include "game/crowd/JoinSquash.h"
#include "tests/CaseName.h"
#include "tests/game/crowd/ColumnFixture.h"

namespace columntest {
namespace {

class ColumnJuiceTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BootContentScene();
  }
};

TEST_F(ColumnJuiceTest, AJoiningUnitIsDrawnSquashedThenStretchedWhileItsColliderStaysPut) {
  fl::GameObject* waiting = Place("templates/unit", {0, 0.5f, 4});
  auto* squash = waiting->GetComponent<JoinSquash>();
  ASSERT_NE(squash, nullptr) << "the unit's template squashes";
  const fl::DrawnScale* look = waiting->GetComponent<fl::DrawnScale>();
  ASSERT_NE(look, nullptr);
  Frames(5);
  EXPECT_EQ(look->scale, fl::Vector3(1)) << "a unit waiting is drawn as it is";

  scene->StartLevel();
  ASSERT_GT(RunUntil([&] { return InColumn(waiting); }), 0);
  const auto* capsule = waiting->GetComponent<fl::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  float lowest = 1, highest = 1;
  const int frames = int(std::ceil(squash->seconds * 60)) + 2;
  for (int f = 0; f <= frames; ++f) {
    if (f > 0) Frames(1);
    const fl::Vector3 s = look->scale;
    lowest = std::min(lowest, s.y);
    highest = std::max(highest, s.y);
    EXPECT_NEAR(s.x * s.z * s.y, 1, 1e-4f) << "it keeps its bulk";
    // The game's own size pulses scale it evenly; the squash never reaches its transform.
    const fl::Vector3 own = waiting->transform().localScale;
    EXPECT_FLOAT_EQ(own.x, own.y);
    EXPECT_FLOAT_EQ(own.z, own.y);
    EXPECT_EQ(capsule->radius, 0.75f);
    EXPECT_EQ(capsule->center, fl::Vector3(0, 1, 0));
  }
  EXPECT_NEAR(lowest, 1 - squash->squash, 0.02f) << "it lands squashed";
  EXPECT_GT(highest, 1.05f) << "and springs up past its height";
  EXPECT_EQ(look->scale, fl::Vector3(1)) << "and settles as it is";
}

struct Piece {
  const char* templ;
  fl::Vector3 at;
};
struct ViewCase {
  const char* what;
  std::vector<Piece> track;  // ahead of the column
  bool kick;                 // the view kicks towards what it looks at
};
void PrintTo(const ViewCase& c, std::ostream* os) {
  *os << c.what;
}

class ViewMomentTest : public ColumnJuiceTest, public ::testing::WithParamInterface<ViewCase> {
 protected:
  struct Frame {
    fl::Vector3 camera, offset;
  };
  // The level run for two seconds over the case's track, the view's effects on or off.
  std::vector<Frame> Run(bool effects) {
    ResetProcessState();
    BootContentScene();
    for (const Piece& p : GetParam().track)
      Place(p.templ, p.at);
    fl::Camera* cam = fl::Camera::main();
    EXPECT_NE(cam, nullptr);
    if (!cam) return {};
    auto* kick = cam->GetComponent<CameraKick>();
    EXPECT_NE(kick, nullptr) << "the camera carries the view's kick";
    if (kick) kick->SetEnabled(effects);
    scene->StartLevel();
    std::vector<Frame> frames;
    for (int f = 0; f < 120; ++f) {
      Frames(1);
      frames.push_back({cam->transform().position(), cam->drawOffset});
    }
    return frames;
  }
};

TEST_P(ViewMomentTest, MovesTheDrawnViewAndNeverTheCameraTheGameSteers) {
  const std::vector<Frame> plain = Run(false);
  const std::vector<Frame> felt = Run(true);
  ASSERT_EQ(plain.size(), felt.size());
  fl::Camera* cam = fl::Camera::main();
  float furthest = 0, forward = 0;
  for (size_t f = 0; f < felt.size(); ++f) {
    ASSERT_EQ(felt[f].camera, plain[f].camera) << "frame " << f << ": the camera moved";
    EXPECT_EQ(plain[f].offset, fl::Vector3(0));
    if (glm::length(felt[f].offset) > furthest) {
      furthest = glm::length(felt[f].offset);
      forward = glm::dot(felt[f].offset, cam->transform().forward());
    }
  }
  EXPECT_GT(furthest, 0.05f) << "the view moved";
  if (GetParam().kick) {
    EXPECT_GT(forward, 0.9f * furthest) << "towards what it looks at";
  }
  EXPECT_EQ(felt.back().offset, fl::Vector3(0)) << "and came back";
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewMomentTest,
                         ::testing::Values(ViewCase{"six units joining at once kick it",
                                                    {{"templates/unit", {0, 0.5f, 4}},
                                                     {"templates/unit", {0, 0.5f, 4.5f}},
                                                     {"templates/unit", {0, 0.5f, 5}},
                                                     {"templates/unit", {0, 0.5f, 5.5f}},
                                                     {"templates/unit", {0, 0.5f, 6}},
                                                     {"templates/unit", {0, 0.5f, 6.5f}}},
                                                    true},
                                           ViewCase{"a unit lost shakes it",
                                                    {{"templates/hazard", {0, 0.6f, 5}}},
                                                    false}),
                         frostline::testing::ByWhat());

TEST_F(ColumnJuiceTest, ATwoUnitGainIsNotBigEnoughToKick) {
  fl::Camera* cam = fl::Camera::main();
  ASSERT_GE(cam->GetComponent<CameraKick>()->bigGain, 3);
  Place("templates/unit", {0, 0.5f, 4});
  Place("templates/unit", {0, 0.5f, 4.5f});
  scene->StartLevel();
  for (int f = 0; f < 120; ++f) {
    Frames(1);
    ASSERT_EQ(cam->drawOffset, fl::Vector3(0)) << "frame " << f;
  }
  EXPECT_EQ(crowd->soldiers.size(), 4u) << "both joined";
}

TEST_F(ColumnJuiceTest, TheTrailFollowsTheHandsWayAndShrinksAwayWhenItStands) {
  auto* trail = world->FindObjectOfType<HandTrail>();
  ASSERT_NE(trail, nullptr);
  Frames(30);
  EXPECT_LE(trail->pointCount(), 1u) << "a hand that stands leaves no trail";
  EXPECT_TRUE(trail->mesh().indices.empty());

  scene->StartLevel();
  // Steered to the side for a while, so the way is no straight line.
  fl::Input::Press({float(fl::Screen::width) / 2, 400});
  std::vector<fl::Vector3> way;  // where the trail's head was, frame by frame
  for (int f = 0; f < 60; ++f) {
    if (f < 20) fl::Input::Move({float(fl::Screen::width) / 2 + 12.0f * float(f), 400});
    Frames(1);
    way.push_back(leader->transform().position() + trail->offset);
  }
  const size_t n = trail->pointCount();
  ASSERT_GE(n, 5u);
  EXPECT_EQ(trail->Point(0), way.back()) << "it starts at the hand";
  float runLength = 0;
  for (size_t i = 1; i < n; ++i) {
    const fl::Vector3 p = trail->Point(i);
    runLength += glm::distance(p, trail->Point(i - 1));
    EXPECT_LT(p.z, trail->Point(i - 1).z) << "older points lie further back";
    const bool onTheWay = std::any_of(
        way.begin(), way.end(), [&](const fl::Vector3& w) { return glm::distance(w, p) < 1e-4f; });
    EXPECT_TRUE(onTheWay) << "point " << i << " is where the hand was";
  }
  // No older than its life: the hand runs at 5 units a second.
  EXPECT_LE(runLength, 5 * trail->seconds + 2 * trail->spacing);
  EXPECT_EQ(trail->mesh().vertices.size(), 2 * n) << "a ribbon: two edges along the points";

  SceneController::levelActive = false;  // the hand stops
  Frames(int(std::ceil(trail->seconds * 60)) + 1);
  EXPECT_LE(trail->pointCount(), 1u);
  EXPECT_TRUE(trail->mesh().indices.empty()) << "nothing left to draw";
}

}  // namespace
}  // namespace columntest
