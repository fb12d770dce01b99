// The ordinary player's stand-in plays the real game scene: its chances come from a generator of
// its own (the game's random numbers stay the game's), it acts on a glance only after a human
// reaction time, and its finger moves the column's side target no faster than a person's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/CasualBot.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/GameProcess.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"
#include "game/host/GameHost.h"
#include "tests/support/ScratchFolder.h"

namespace {

class CasualBotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameProcess();
    host = std::make_unique<GameHost>(GameHostOptions{
        .content = std::getenv("FROSTLINE_CONTENT"), .dataDir = data.path(), .memoryStore = true});
    hook = host->engine().OnInput([this] {
      if (beforeAct) beforeAct();
      bot.Act(host->world());
      if (afterAct) afterAct();
    });
    host->BuildScene();
  }
  void TearDown() override {
    hook = {};
    host.reset();
    ResetGameProcess();
  }

  fltest::ScratchFolder data;
  std::unique_ptr<GameHost> host;
  CasualBot bot{7};
  std::function<void()> beforeAct, afterAct;
  fl::PhaseHook hook;
};

TEST_F(CasualBotTest, NeverDrawsFromTheGamesGenerator) {
  // Each frame of a running level the game's generator is seeded afresh just before the bot
  // acts; what it gives next must be what that seed gives first.
  uint32_t seed = 1;
  int checked = 0;
  bool running = false;
  beforeAct = [&] {
    running = SceneController::levelActive;
    if (running) fl::Random::InitState(++seed);
  };
  afterAct = [&] {
    if (!running || !SceneController::levelActive) return;
    const int drawn = fl::Random::Range(0, 1 << 30);
    fl::Random::InitState(seed);
    EXPECT_EQ(drawn, fl::Random::Range(0, 1 << 30)) << "frame " << fl::Time::frameCount;
    ++checked;
  };
  host->Step(60 * 20);
  EXPECT_GT(checked, 60 * 10) << "the level ran while the bot steered";
}

TEST_F(CasualBotTest, ReactsAfterAHumanDelayAndSteersAtAHumanSpeed) {
  // The side target moves only by the finger's drags before the end line. It may not move
  // before the first glance of the level has been acted on, and never faster than the finger.
  // One level: the scene's column is found again each frame, and the count stops when it ends.
  int levelFrames = 0, firstMove = -1;
  float fastest = 0;
  bool started = false;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    const auto* crowd = host->world().FindObjectOfType<PlayerController>();
    ASSERT_NE(crowd, nullptr);
    const float before = crowd->sideTarget();
    host->Step();
    if (started && !SceneController::levelActive) break;  // the level is over
    started = started || SceneController::levelActive;
    crowd = host->world().FindObjectOfType<PlayerController>();
    if (!SceneController::levelActive || !crowd || crowd->startedEnding) continue;
    ++levelFrames;
    const float moved = std::abs(crowd->sideTarget() - before);
    if (moved > 1e-4f && firstMove < 0) firstMove = levelFrames;
    fastest = std::max(fastest, moved);
  }
  ASSERT_GT(firstMove, 0) << "it steered";
  EXPECT_GT(firstMove, CasualBot::kReactionMin);
  EXPECT_LE(fastest, CasualBot::kFingerSpeedMax / 60 + 1e-4f);
  EXPECT_GT(fastest, CasualBot::kFingerSpeedMax / 60 * 0.9f)
      << "somewhere it steered at full speed";
}

}  // namespace
