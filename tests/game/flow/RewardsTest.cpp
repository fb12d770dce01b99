// The victory screen's wheel and counter, the bonus it banks, the confetti, and the revive from
// the loss screen, through the game's own scene and its controls.
#include <set>

#include "engine/core/Camera.h"
#include "engine/fx/ParticleSystem.h"
#include "game/flow/Confetti.h"
#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

struct BandCase {
  float angle;
  int factor;
};

TEST(FlowWheelBandTest, TheFactorFollowsThePointersAngleFromRest) {
  const BandCase cases[] = {{0, 3},     {24.9f, 3},  {-24.9f, 3}, {25, 2},  {-25, 2},
                            {71.9f, 2}, {-71.9f, 2}, {72, 1},     {-72, 1}, {90, 1}};
  for (const BandCase& c : cases)
    EXPECT_EQ(SceneController::MultiplierFactor(c.angle), c.factor) << c.angle << " degrees";
}

class FlowRewardsTest : public SceneFixture {
 protected:
  std::string Bonus() const { return TextOf(controller().multText); }
};

TEST_F(FlowRewardsTest, TheWheelSwingsThroughTheBandsOnRealTimeAndShowsTheBonusUnderThePointer) {
  WinWith(3);
  fl::Time::timeScale = 0;  // a paused game does not stop the wheel
  std::set<std::string> shown;
  float lowest = 0, highest = 0;
  for (int frame = 0; frame < 2 * kFps; ++frame) {
    Frames(1);
    const float angle = PointerAngle();
    lowest = std::min(lowest, angle);
    highest = std::max(highest, angle);
    const int factor = SceneController::MultiplierFactor(angle);
    ASSERT_EQ(Bonus(), "+" + std::to_string(30 * factor)) << "at " << angle << " degrees";
    ASSERT_EQ(controller().bonus(), 30 * factor);
    shown.insert(Bonus());
  }
  EXPECT_EQ(shown, (std::set<std::string>{"+30", "+60", "+90"}));
  EXPECT_LT(lowest, -85);
  EXPECT_GT(highest, 85);
}

TEST_F(FlowRewardsTest, StoppingTheWheelKeepsTheBonusShownAndClaimingBanksItOnceAndMovesOn) {
  WinWith(4);
  Frames(7);
  const int moneyAfterVictory = controller().money;
  ASSERT_EQ(moneyAfterVictory, 140);
  controller().RewardedMultiplierButton();
  Frames(1);
  const float stoppedAt = PointerAngle();
  const int bonus = controller().bonus();
  Frames(20);
  EXPECT_EQ(PointerAngle(), stoppedAt);
  EXPECT_EQ(controller().bonus(), bonus);
  EXPECT_EQ(Bonus(), "+" + std::to_string(bonus));

  // The claim button stops and banks; a second press on the way out pays nothing more.
  ASSERT_TRUE(fl::ui::Click("ClaimButton"));
  fl::ui::Click("ClaimButton");
  controller().GetExtraRewardCallback();
  EXPECT_EQ(controller().money, moneyAfterVictory + bonus);
  EXPECT_EQ(store.GetInt("Money"), moneyAfterVictory + bonus);
  EXPECT_EQ(SceneController::level, 2);
  EXPECT_EQ(store.GetInt("Level"), 2);
  ASSERT_GT(FramesUntilReload(), 0);
  Frames(2);
  EXPECT_EQ(SceneController::level, 2);
  EXPECT_EQ(controller().money, moneyAfterVictory + bonus);
  EXPECT_EQ(controller().bonus(), 0) << "a new scene starts the wheel afresh";
  EXPECT_FALSE(controller().wheelStopped());
}

TEST_F(FlowRewardsTest, ClaimingAtOnceBanksTheBonusOfTheFirstStep) {
  WinWith(2);
  // The wheel starts at rest, over the middle band.
  EXPECT_EQ(Bonus(), "+60");
  ASSERT_TRUE(fl::ui::Click("ClaimButton"));
  EXPECT_EQ(controller().money, 140 + 60);
}

TEST_F(FlowRewardsTest, TheNextButtonLeavesWithoutTheBonus) {
  WinWith(5);
  ASSERT_TRUE(fl::ui::Click("NextButton"));
  fl::ui::Click("NextButton");  // a second press while the cover comes down
  EXPECT_EQ(controller().money, 140);
  EXPECT_EQ(SceneController::level, 2);
  ASSERT_GT(FramesUntilReload(), 0);
  EXPECT_EQ(store.GetInt("Level"), 2);
}

TEST_F(FlowRewardsTest, TheVictoryScreenShowsTheRewardWithItsDollarAndTheTotal) {
  WinWith(3, 95);
  Frames(1);
  EXPECT_EQ(ComponentOf<fl::Text>("RewardText")->text, "95 $");
  EXPECT_EQ(ComponentOf<fl::Text>("Total")->text, "TOTAL 135 $");
  // One emoji is shown, a real picture.
  int faces = 0;
  for (const char* name : {"Grin", "StarEyes", "Cool"}) {
    fl::GameObject* face = Object(name);
    ASSERT_NE(face, nullptr) << name;
    if (!face->activeSelf()) continue;
    ++faces;
    const auto* image = face->GetComponent<fl::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(
        std::filesystem::is_regular_file(ContentDir() / "sprites" / (image->sprite.name + ".png")))
        << image->sprite.name;
  }
  EXPECT_EQ(faces, 1);
}

// --- the counter ---------------------------------------------------------------------------------

struct CounterCase {
  int soldiers;
  std::vector<std::string> ticks;  // what the figure reads, tick by tick
};

class FlowCounterTest : public FlowRewardsTest,
                        public ::testing::WithParamInterface<CounterCase> {};

TEST_P(FlowCounterTest, CountsTheBattleSoldiersUpInTensAfterItsWait) {
  const CounterCase& c = GetParam();
  SaveGame(1);
  BootReady();
  for (int i = 0; i < c.soldiers; ++i)
    crowd().battleSoldiers.push_back(world->CreateObject("Soldier" + std::to_string(i)));
  controller().rewardText->text = "R";
  controller().StartRewardCounter();
  std::vector<std::string> seen;
  int firstTick = -1, lastTick = -1;
  for (int frame = 1; frame <= 4 * kFps; ++frame) {
    Frames(1);
    const std::string now = TextOf(controller().rewardText);
    if (seen.empty() ? now != "R" : now != seen.back()) {
      seen.push_back(now);
      if (firstTick < 0) firstTick = frame;
      lastTick = frame;
    }
  }
  EXPECT_EQ(seen, c.ticks);
  if (!c.ticks.empty()) {
    // 2.6 s of real time before the first tick, the rest spread over a third of a second.
    EXPECT_NEAR(firstTick, 2.6 * kFps, 2);
    if (c.ticks.size() > 1) {
      EXPECT_NEAR(lastTick - firstTick, 0.33 * kFps, 2 * (c.soldiers - 1));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowCounterTest,
                         ::testing::Values(CounterCase{0, {}}, CounterCase{1, {"10"}},
                                           CounterCase{4, {"10", "20", "30", "40"}}),
                         [](const auto& info) { return std::to_string(info.param.soldiers); });

// --- confetti
// --------------------------------------------------------------------------------------

struct ConfettiCase {
  int width, height;
  float x;
};

class FlowConfettiTest : public SceneFixture, public ::testing::WithParamInterface<ConfettiCase> {};

TEST_P(FlowConfettiTest, AVictoryLaunchesTheConfettiAtTheScreensEdges) {
  const ConfettiCase& c = GetParam();
  fl::Screen::width = c.width;
  fl::Screen::height = c.height;
  SaveGame(1);
  BootReady();
  Start();
  fl::GameObject* right = Object("ConfettiRight");
  fl::GameObject* left = Object("ConfettiLeft");
  ASSERT_FALSE(right->activeSelf());
  controller().EndLevelVictory();
  EXPECT_TRUE(right->activeSelf());
  EXPECT_TRUE(left->activeSelf());
  EXPECT_NEAR(right->transform().localPosition.x, c.x, 0.005f);
  EXPECT_NEAR(left->transform().localPosition.x, -c.x, 0.005f);
  Frames(10);
  EXPECT_GT(right->GetComponent<fl::ParticleSystem>()->particleCount(), 20) << "seen flying";
  EXPECT_GT(left->GetComponent<fl::ParticleSystem>()->particleCount(), 20);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowConfettiTest,
                         ::testing::Values(ConfettiCase{1080, 1920, 2},
                                           ConfettiCase{1280, 1920, 2.370f}),
                         [](const auto& info) { return std::to_string(info.param.width); });

// --- the revive
// --------------------------------------------------------------------------------------

TEST_F(FlowRewardsTest, AReviveRebuildsTheColumnBehindTheContinueScreenUntilContinue) {
  SaveGame(2);
  BootReady();
  Start();
  Frames(30);
  controller().EndLevelLoss();
  fl::GameObject* revive = Object("ReviveButton");
  EXPECT_FALSE(revive->activeSelf()) << "the loss screen offers no revive";
  EXPECT_FALSE(fl::ui::Click("ReviveButton"));

  // Content that offers it shows the button again; its press runs the revive.
  revive->SetActive(true);
  Frames(40);
  ASSERT_TRUE(fl::ui::Click("ReviveButton"));
  EXPECT_TRUE(controller().hasRevived());
  EXPECT_FALSE(SceneController::levelActive) << "paused until Continue";
  EXPECT_EQ(crowd().soldiers.size(), 1u + 1u + 10u) << "ten new units behind the rest";
  EXPECT_TRUE(InList(controller().fadeQueues().objsInFadeIn, controller().continueScreen.get()));
  EXPECT_TRUE(InList(controller().fadeQueues().objsInFadeIn, controller().price.get()));
  EXPECT_TRUE(InList(controller().fadeQueues().objsInFadeOut, controller().lossScreen.get()));
  const float z = crowd().soldiers[0]->transform().position().z;
  Frames(40);
  EXPECT_EQ(crowd().soldiers[0]->transform().position().z, z) << "nothing runs yet";

  ASSERT_TRUE(fl::ui::Click("ContinueButton"));
  EXPECT_TRUE(SceneController::levelActive);
  EXPECT_TRUE(InList(controller().fadeQueues().objsInFadeOut, controller().continueScreen.get()));
  Frames(10);
  EXPECT_GT(crowd().soldiers[0]->transform().position().z, z);
}

}  // namespace
}  // namespace flowtest
