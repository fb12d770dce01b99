// How a level ends: the victory banks its reward and shifts the repeat history, both endings
// move the difficulty coefficient after a battle, the end screens, restarts and the timer.
#include "engine/ui/Image.h"
#include "game/decor/Wiggle.h"
#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

class FlowLevelEndTest : public SceneFixture {};

// --- victory banking ---------------------------------------------------------------------------

struct BankingCase {
  const char* phase;
  int level;
  int storedScene;  // "CurrentScene" before the load
  std::array<int, 3> prevBefore;
  int playedScene;  // template the level plays
};
void PrintTo(const BankingCase& c, std::ostream* os) {
  *os << c.phase << " level " << c.level;
}

class FlowVictoryBankingTest : public SceneFixture,
                               public ::testing::WithParamInterface<BankingCase> {};

TEST_P(FlowVictoryBankingTest, BanksRewardAndShiftsHistoryButKeepsTheLevel) {
  const BankingCase& c = GetParam();
  SaveGame(c.level, c.storedScene, c.prevBefore, 1, /*money=*/50);
  BootReady();
  ASSERT_EQ(controller().currentSceneIndex(), c.playedScene);
  Start();
  crowd().reward = 120;
  crowd().endedWith = 4;
  controller().extraReward2 = 30;

  controller().EndLevelVictory();

  EXPECT_FALSE(SceneController::levelActive);
  EXPECT_EQ(controller().money, 200);
  EXPECT_EQ(TextOf(controller().rewardText), "150");
  EXPECT_EQ(TextOf(controller().unitNText), "4");
  EXPECT_EQ(TextOf(controller().moneyText), "200");
  EXPECT_EQ(store.GetInt("Money"), 200);
  EXPECT_EQ(store.GetInt("Level"), c.level) << "the level advances only on leaving the screen";
  EXPECT_EQ(store.GetInt("CurrentScene"), c.playedScene);
  const std::array<int, 3> after{c.playedScene, c.prevBefore[0], c.prevBefore[1]};
  EXPECT_EQ(store.GetInt("prevLvl"), after[0]);
  EXPECT_EQ(store.GetInt("prevLvl1"), after[1]);
  EXPECT_EQ(store.GetInt("prevLvl2"), after[2]);
  EXPECT_EQ(controller().previousLevels(), after);
  EXPECT_EQ(controller().currentSceneIndex(), 0);
  EXPECT_EQ(Logged("Victory event"), 1);

  // A second victory, or a loss after it, changes nothing.
  crowd().reward = 1000;
  controller().EndLevelVictory();
  controller().EndLevelLoss();
  EXPECT_EQ(controller().money, 200);
  EXPECT_EQ(store.GetInt("Money"), 200);
  EXPECT_EQ(store.GetInt("prevLvl"), after[0]);
  EXPECT_EQ(store.GetInt("prevLvl1"), after[1]);
  EXPECT_EQ(Logged("Victory event"), 1);
  EXPECT_EQ(Logged("Loss event"), 0);

  controller().RestartScene(true);
  EXPECT_EQ(SceneController::level, c.level + 1);
  EXPECT_EQ(store.GetInt("Level"), c.level + 1);
  EXPECT_EQ(store.GetInt("CurrentScene"), 0);
  EXPECT_EQ(store.GetInt("Money"), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowVictoryBankingTest,
    ::testing::Values(BankingCase{"handMade", 3, 0, {1, 0, 7}, 2},
                      BankingCase{"random", ShippedLevelTemplates() + 3, 6, {5, 4, 7}, 6}),
    [](const auto& info) { return std::string(info.param.phase); });

TEST_F(FlowLevelEndTest, VictoryBeforeTheStartIsIgnored) {
  SaveGame(2, 0, {0, 0, 0}, 1, 10);
  BootReady();
  crowd().reward = 99;
  controller().EndLevelVictory();
  EXPECT_EQ(controller().money, 10);
  EXPECT_EQ(store.GetInt("Money"), 10);
  EXPECT_EQ(Logged("Victory event"), 0);
}

// --- difficulty coefficient ----------------------------------------------------------------------

TEST_F(FlowLevelEndTest, BattleWinsRaiseTheCoefficientAndALossPullsItBack) {
  BootReady();
  const float expected[] = {1.0609f, 1.123627f};
  for (float k : expected) {
    Start();
    Ending::isActive = true;
    WinAndLeave();
    EXPECT_NEAR(SceneController::inARowK, k, 1e-5f);
    EXPECT_EQ(store.GetFloat("inARowK"), SceneController::inARowK) << "loaded back after reload";
  }
  Start();
  Ending::isActive = true;
  controller().EndLevelLoss();
  EXPECT_NEAR(SceneController::inARowK, 0.9618135f, 1e-5f);
  EXPECT_EQ(store.GetFloat("inARowK"), SceneController::inARowK);
}

TEST_F(FlowLevelEndTest, BattleLossesLowerTheCoefficientUntilJustBelowFourTenths) {
  BootReady();
  std::vector<float> seen;
  for (int i = 0; i < 8; ++i) {
    Start();
    Ending::isActive = true;
    LoseAndLeave();
    seen.push_back(SceneController::inARowK);
    ASSERT_EQ(store.GetFloat("inARowK"), seen.back());
  }
  const float steps[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
  for (size_t i = 0; i < 5; ++i)
    EXPECT_NEAR(seen[i], steps[i], 1e-6f) << "loss " << i + 1;
  EXPECT_LT(seen[5], 0.4f) << "single-precision steps land just below 0.4";
  EXPECT_NEAR(seen[5], 0.4f, 1e-6f);
  EXPECT_EQ(seen[6], seen[5]) << "at or below 0.4 a loss leaves it";
  EXPECT_EQ(seen[7], seen[5]);
}

class FlowNoBattleTest : public SceneFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(FlowNoBattleTest, EndingWithoutTheBattleLeavesTheCoefficient) {
  const bool won = GetParam();
  SaveGame(4, 0, {0, 0, 0}, /*inARowK=*/1.5f);
  BootReady();
  Start();
  if (won)
    controller().EndLevelVictory();
  else
    controller().EndLevelLoss();
  EXPECT_EQ(SceneController::inARowK, 1.5f);
  EXPECT_EQ(store.GetFloat("inARowK"), 1.5f);
  EXPECT_EQ(Logged(won ? "Victory event" : "Loss event"), 1);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowNoBattleTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "win" : "loss"; });

// --- restart paths -------------------------------------------------------------------------------

TEST_F(FlowLevelEndTest, RestartButtonBeforeTheStartDoesNothing) {
  BootReady();
  const int loads = world->sceneLoads();
  EXPECT_TRUE(fl::ui::Click("RestartButton")) << "the button itself is pressable";
  Frames(kFps);
  EXPECT_EQ(world->sceneLoads(), loads);
  EXPECT_EQ(Logged("Restart event"), 0);
}

class FlowRestartButtonTest : public SceneFixture, public ::testing::WithParamInterface<float> {};

TEST_P(FlowRestartButtonTest, ReloadsAfterThreeQuartersOfARealSecondSavingNothing) {
  SaveGame(6, 0, {4, 3, 2}, 1, 70);
  BootReady();
  Start();
  controller().money += 500;  // never saved
  fl::Time::timeScale = GetParam();
  const int loads = world->sceneLoads();

  ASSERT_TRUE(fl::ui::Click("RestartButton"));
  fl::ui::Click("RestartButton");  // no longer running: ignored
  EXPECT_EQ(Logged("Restart event"), 1);
  EXPECT_FALSE(SceneController::levelActive);
  EXPECT_TRUE(controller().blackout->gameObject().activeSelf());
  EXPECT_TRUE(InList(controller().fadeQueues().objsInFadeIn, controller().blackout.get()));

  Frames(44);
  EXPECT_EQ(world->sceneLoads(), loads) << "0.75 s is 45 frames";
  Frames(1);
  EXPECT_EQ(world->sceneLoads(), loads + 1);
  Frames(2);
  EXPECT_EQ(SceneController::level, 6);
  EXPECT_EQ(controller().currentSceneIndex(), 5);
  EXPECT_EQ(controller().money, 70);
  EXPECT_EQ(store.GetInt("Money"), 70);
  EXPECT_EQ(store.GetInt("Level"), 6);
  EXPECT_EQ(store.GetInt("prevLvl"), 4);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowRestartButtonTest, ::testing::Values(1.0f, 0.0f, 2.0f),
                         [](const auto& info) {
                           return "timeScale" + std::to_string(int(info.param * 10));
                         });

TEST_F(FlowLevelEndTest, LossScreenRestartReplaysTheSameLevel) {
  SaveGame(3, 0, {1, 0, 0}, 1, 40);
  BootReady();
  Start();
  controller().EndLevelLoss();
  EXPECT_FALSE(fl::ui::Click("FailText")) << "the fail text's own button is off";
  ASSERT_TRUE(fl::ui::Click("LossScreen"));
  EXPECT_EQ(FramesUntilReload(), 45);
  Frames(2);
  EXPECT_EQ(SceneController::level, 3);
  EXPECT_EQ(controller().currentSceneIndex(), 2);
  EXPECT_EQ(store.GetInt("Level"), 3);
  EXPECT_EQ(store.GetInt("Money"), 40);
  EXPECT_EQ(store.GetInt("prevLvl"), 1);
}

// --- end screens -------------------------------------------------------------------------------

TEST_F(FlowLevelEndTest, VictoryScreensFollowTwoRealSecondsLater) {
  BootReady();
  Start();
  fl::Time::timeScale = 2;
  controller().EndLevelVictory();
  EXPECT_EQ(fl::Time::timeScale, 1) << "the victory ends any speed-up";
  EXPECT_TRUE(Object("ConfettiRight")->activeSelf());
  EXPECT_TRUE(Object("ConfettiLeft")->activeSelf());
  fl::Time::timeScale = 0;  // paused: the screens still come on real time

  SceneController& sc = controller();
  Frames(2 * kFps - 1);
  EXPECT_FALSE(sc.victoryScreen->gameObject().activeSelf());
  EXPECT_FALSE(InList(sc.fadeQueues().objsInFadeOut, sc.gameplayGUI.get()));
  Frames(1);
  EXPECT_TRUE(sc.victoryScreen->gameObject().activeSelf());
  EXPECT_TRUE(InList(sc.fadeQueues().objsInFadeIn, sc.victoryScreen.get()));
  EXPECT_TRUE(InList(sc.fadeQueues().objsInFadeOut, sc.gameplayGUI.get()));
  EXPECT_TRUE(InList(sc.fadeQueues().objsInFadeOut, sc.taptap.get()));
}

TEST_F(FlowLevelEndTest, LossShowsTheTapToContinueScreenAtOnce) {
  BootReady();
  Start();
  fl::Time::timeScale = 2;
  SceneController& sc = controller();
  sc.EndLevelLoss();

  EXPECT_EQ(fl::Time::timeScale, 1);
  EXPECT_FALSE(SceneController::levelActive);
  EXPECT_FALSE(sc.reviveButton->activeSelf());
  EXPECT_TRUE(sc.lossScreen->GetComponent<fl::Button>()->enabled());
  EXPECT_FALSE(sc.failText->GetComponent<fl::Button>()->enabled());
  EXPECT_TRUE(sc.failText->GetComponent<Wiggle>()->enabled());
  EXPECT_EQ(sc.failText->GetComponent<fl::Text>()->text, "TAP TO CONTINUE");
  EXPECT_TRUE(sc.lossScreen->gameObject().activeSelf());
  EXPECT_TRUE(InList(sc.fadeQueues().objsInFadeIn, sc.lossScreen.get()));
  EXPECT_TRUE(InList(sc.fadeQueues().objsInFadeOut, sc.gameplayGUI.get()));
  EXPECT_TRUE(InList(sc.fadeQueues().objsInFadeOut, sc.price.get()));
  EXPECT_TRUE(InList(sc.fadeQueues().objsInFadeOut, sc.taptap.get()));
  EXPECT_EQ(Logged("Loss event"), 1);
}

TEST_F(FlowLevelEndTest, LossBeforeTheStartIsIgnored) {
  BootReady();
  SceneController& sc = controller();
  sc.EndLevelLoss();
  EXPECT_TRUE(sc.reviveButton->activeSelf());
  EXPECT_FALSE(sc.lossScreen->gameObject().activeSelf());
  EXPECT_EQ(sc.failText->GetComponent<fl::Text>()->text, "LEVEL FAILED");
  EXPECT_EQ(Logged("Loss event"), 0);
}

TEST_F(FlowLevelEndTest, TapPromptComesAfterOneSecondOfScaledTime) {
  const struct {
    float scale;
    int frames;  // until the prompt is queued; 0: never
  } cases[] = {{1, 60}, {2, 30}, {0.5f, 120}, {0, 0}};
  for (const auto& c : cases) {
    BootReady();
    SceneController& sc = controller();
    fl::Time::timeScale = c.scale;
    sc.TapTap();
    const int limit = c.frames ? c.frames : 5 * kFps;
    Frames(limit - 1);
    EXPECT_FALSE(sc.taptap->gameObject().activeSelf()) << "time scale " << c.scale;
    Frames(1);
    EXPECT_EQ(sc.taptap->gameObject().activeSelf(), c.frames != 0) << "time scale " << c.scale;
    EXPECT_EQ(InList(sc.fadeQueues().objsInFadeIn, sc.taptap.get()), c.frames != 0);
  }
}

// --- timer, arrow, wide screens
// --------------------------------------------------------------------

TEST_F(FlowLevelEndTest, TimerCountsRealSecondsOnlyWhileTheLevelRuns) {
  BootReady();
  Frames(kFps / 2);  // before the start: not counted
  Start();
  fl::Time::timeScale = 2;
  Frames(3 * kFps);
  EXPECT_NEAR(controller().levelTime(), 3.0f, 1e-3f);
  controller().EndLevelVictory();
  EXPECT_EQ(TextOf(controller().timeText), "TIME : 3s");
  Frames(kFps);
  EXPECT_NEAR(controller().levelTime(), 3.0f, 1e-3f) << "stopped with the level";
}

class FlowCanvasArrowTest : public SceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(FlowCanvasArrowTest, ArrowStaysOnlyOnLevelFive) {
  const int level = GetParam();
  SaveGame(level);
  BootReady();
  fl::GameObject* arrow = Object("CanvasArrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->activeSelf(), level == 5);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowCanvasArrowTest, ::testing::Values(1, 4, 5, 6, 13),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

struct ScreenCase {
  int width, height;
  bool emojiShown;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

class FlowWideScreenTest : public SceneFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FlowWideScreenTest, EmojiHiddenOnVictoryWhenHeightOverWidthIsBelowOnePointSix) {
  const ScreenCase& c = GetParam();
  fl::Screen::width = c.width;
  fl::Screen::height = c.height;
  BootReady();
  Start();
  ASSERT_TRUE(controller().emoji->activeSelf());
  controller().EndLevelVictory();
  EXPECT_EQ(controller().emoji->activeSelf(), c.emojiShown);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowWideScreenTest,
    ::testing::Values(ScreenCase{1080, 1920, true}, ScreenCase{1080, 2340, true},
                      ScreenCase{1000, 1610, true}, ScreenCase{1000, 1590, false},
                      ScreenCase{1200, 1900, false}, ScreenCase{1536, 2048, false}),
    [](const auto& info) {
      return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

}  // namespace
}  // namespace flowtest
