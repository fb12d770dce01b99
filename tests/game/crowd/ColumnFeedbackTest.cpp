// What the player sees of the column's gains and losses: pop-ups over it, the flash on a loss
// and the track's progress bar, in the game's own scene with track pieces from the templates.
#include "engine/ui/Image.h"
#include "game/crowd/ColumnFeedback.h"
#include "tests/game/crowd/ColumnFixture.h"

namespace columntest {
namespace {

class ColumnFeedbackTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BootContentScene();
    feedback = world->FindObjectOfType<ColumnFeedback>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_FALSE(feedback->popups.empty());
  }

  // The pop-ups shown now.
  std::vector<const fl::Text*> Shown() const {
    std::vector<const fl::Text*> out;
    for (const auto& p : feedback->popups)
      if (p && p->gameObject().activeInHierarchy()) out.push_back(p.get());
    return out;
  }

  ColumnFeedback* feedback = nullptr;
};

TEST_F(ColumnFeedbackTest, AUnitJoiningPopsPlusOneNearTheLeaderThatRisesAndGoes) {
  fl::GameObject* waiting = Place("templates/unit", {0, 0.5f, 4});
  scene->StartLevel();
  ASSERT_GT(RunUntil([&] { return InColumn(waiting); }), 0);

  auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->text, "+1");
  EXPECT_EQ(shown[0]->color, feedback->gainColor);
  const fl::Vector3 at = shown[0]->transform().position();
  const fl::Vector3 lead = leader->transform().position();
  EXPECT_GT(at.y, lead.y + 0.5f) << "over the column";
  EXPECT_NEAR(at.z, lead.z, 2.0f) << "where the player looks, not far up the column";

  Frames(10);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_GT(Shown()[0]->transform().position().y, at.y) << "it rises";
  EXPECT_LT(Shown()[0]->color.a, 1.0f) << "and fades";
  Frames(60);
  EXPECT_TRUE(Shown().empty()) << "gone after its life";
}

// Units passing a gate one after another raise the column's value frame by frame: one pop-up
// adds it up rather than a stack of them on one spot.
TEST_F(ColumnFeedbackTest, ValueGainedInQuickSuccessionAddsUpInOnePopup) {
  fl::GameObject* waiting = Place("templates/unit", {0, 0.5f, 4});
  Place("templates/gate", {0, 1, 20});
  scene->StartLevel();
  ASSERT_GT(RunUntil([&] { return InColumn(waiting); }), 0);
  Frames(70);  // the +1 is gone
  ASSERT_TRUE(Shown().empty()) << Shown()[0]->text;
  const int before = crowd->reward;

  ASSERT_GT(RunUntil([&] { return crowd->reward > before; }), 0);
  ASSERT_GT(RunUntil([&] { return leader->transform().position().z > 22; }), 0);
  ASSERT_EQ(crowd->reward - before, 4) << "two units, each dearer by 2";
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->text, "+$4");
}

TEST_F(ColumnFeedbackTest, AUnitLostPopsMinusOneInTheLossColourAndFlashesTheScreen) {
  Place("templates/hazard", {0, 0.6f, 5});
  ASSERT_TRUE(feedback->flash);
  scene->StartLevel();
  const size_t units = crowd->soldiers.size();
  ASSERT_GT(RunUntil([&] { return crowd->soldiers.size() < units; }), 0);

  auto shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->text, "-1");
  EXPECT_EQ(shown[0]->color, feedback->lossColor);
  EXPECT_GT(feedback->flash->alpha, 0.2f);
  Frames(60);
  EXPECT_EQ(feedback->flash->alpha, 0.0f) << "the flash is short";
}

// Two losses a moment apart: the second pop-up starts where the first did and lifts it, so the
// player reads two numbers one above the other rather than one red blot.
TEST_F(ColumnFeedbackTest, PopupsStillRisingMakeRoomForANewOneAboveIt) {
  fl::GameObject* waiting = Place("templates/unit", {0, 0.5f, 4});
  Place("templates/hazard", {0, 0.6f, 7});
  scene->StartLevel();
  ASSERT_GT(RunUntil([&] { return InColumn(waiting); }), 0);
  ASSERT_EQ(Shown().size(), 1u);
  const fl::Text* first = Shown()[0];
  ASSERT_EQ(first->text, "+1");
  const size_t units = crowd->soldiers.size();
  float before = 0;  // where the first stood the frame before the loss
  ASSERT_GT(RunUntil(
                [&] {
                  if (crowd->soldiers.size() < units) return true;
                  before = first->transform().position().y;
                  return false;
                },
                40),
            0);
  Frames(1);  // the pop-ups take their places in the frame after
  auto shown = Shown();
  ASSERT_EQ(shown.size(), 2u) << "the first is still rising";
  const fl::Text* second = shown[0] == first ? shown[1] : shown[0];
  EXPECT_EQ(second->text, "-1");
  // Its own rise moves it some 0.06 in two frames: the new one lifted it by far more at once.
  EXPECT_GT(first->transform().position().y, before + 0.4f) << "the older one makes room";
  EXPECT_GT(first->transform().position().y, second->transform().position().y + 0.5f)
      << "and stands clear above the new one";
}

// The bar is read from the track when the behaviour starts: a fresh one over this test's track.
TEST_F(ColumnFeedbackTest, TheProgressBarFillsFromTheStartToTheEndLine) {
  Place("templates/end_line", {0, 1, 12});
  fl::GameObject* bar = world->CreateObject("Bar");
  auto* fill = bar->AddComponent<fl::Image>();
  fill->fillAmount = 0.5f;
  auto* own = world->CreateObject("OwnFeedback")->AddComponent<ColumnFeedback>();
  own->trackFill = fill;
  Frames(1);
  EXPECT_EQ(fill->fillAmount, 0.0f);
  const float startZ = leader->transform().position().z;

  scene->StartLevel();
  ASSERT_GT(RunUntil([&] { return leader->transform().position().z > (startZ + 12) / 2; }), 0);
  const float z = leader->transform().position().z;
  EXPECT_NEAR(fill->fillAmount, (z - startZ) / (12 - startZ), 0.02f);
  ASSERT_GT(RunUntil([&] { return leader->transform().position().z >= 12; }), 0);
  EXPECT_EQ(fill->fillAmount, 1.0f);
}

}  // namespace
}  // namespace columntest
