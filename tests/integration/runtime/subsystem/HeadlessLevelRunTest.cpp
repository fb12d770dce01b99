// A headless run through the integration layer: start-up, one level scene whose script starts
// the level and finishes it seven game seconds later (as the scene controller does), a reload.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/integration/runtime/subsystem/SubsystemFixture.h"

namespace Tarvik::Client::Integration::Runtime::Subsystem {
namespace {

using Analytics::AnalyticType;
using Analytics::LevelInfo;

// Stands in for the game's scene controller. Start reports the level start and then launches
// Finish as a coroutine, so the finish arrives only while the world keeps stepping. Both reports
// build their LevelInfo through Level(), which keeps the level part of the two events identical.
class ScriptedLevel : public fl::Behaviour {
  FL_TYPE(ScriptedLevel, fl::Behaviour)
 public:
  void Start() override {
    IntegrationSubsystem::Instance()->AnalyticsService().LevelStart(Level(), "levels",
                                                                    AnalyticType::All);
    StartCoroutine(Finish());
  }

 private:
  static LevelInfo Level() {
    LevelInfo info;  // the game fills the number only
    info.LevelNumber = 1;
    return info;
  }
  fl::Routine Finish() {
    // Suspends the coroutine on game time without blocking the frame loop. This wait is the source
    // of the "time":7 expected in the finish event, since no duration is passed to LevelFinish.
    co_await fl::Seconds(7.0f);
    IntegrationSubsystem::Instance()->AnalyticsService().LevelFinish(Level(), "levels", "win", 100,
                                                                     0, AnalyticType::All);
  }
};
FL_DEFINE_TYPE(ScriptedLevel)

class HeadlessLevelRun : public Test::SubsystemFixture {};

TEST_F(HeadlessLevelRun, LeavesTheLevelEventsInTheOutboxAndTheLinesInTheLog) {
  UseShippedSettings();
  world.sceneBuilder = [](fl::World& w, int) {
    w.CreateObject("Level")->AddComponent<ScriptedLevel>();
  };
  // Must come before the scene load: ScriptedLevel calls through Instance() without a null check,
  // so the locator has to exist by the time its Start runs.
  IntegrationSubsystem::Initialize(content);
  world.LoadSceneNow(0);
  // One second more than the coroutine's wait, so the finish is reported even though Start does
  // not run at exactly time zero.
  RunUntil(8.0);

  std::vector<std::string> calls;
  for (const auto& l : outbox.Statistics())
    calls.push_back(l["call"]);
  // Each level event is followed by its own buffer flush. That puts the start at index 3 and the
  // finish at index 5, the two lines compared in full below.
  EXPECT_EQ(calls, (std::vector<std::string>{"activate", "setUserProfileID", "resumeSession",
                                             "reportEvent", "sendEventsBuffer", "reportEvent",
                                             "sendEventsBuffer"}));
  const auto lines = outbox.Statistics();
  ASSERT_EQ(lines.size(), 7u);
  // The shared inner part of both params objects, without the surrounding braces, so the finish
  // event can append its own fields after it. Fields the script leaves unset appear with empty,
  // zero or false values rather than being dropped.
  const std::string LEVEL =
      R"("ab_group":"","level_number":1,"level_name":"","level_count":0,"level_diff":"",)"
      R"("level_loop":0,"level_random":false,"level_type":"","game_mode":"levels")";
  EXPECT_EQ(lines[3].dump(),
            R"({"call":"reportEvent","event":"level_start","params":{)" + LEVEL + "}}");
  EXPECT_EQ(lines[5].dump(), R"({"call":"reportEvent","event":"level_finish","params":{)" + LEVEL +
                                 R"(,"result":"win","time":7,"progress":100,"continue":0}})");

  const auto messages = log.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "[INTEGRATION] -> Initialize Integration Subsystem");
  const std::string L1 =
      "LevelNumber: 1, LevelName: , LevelCount: 0, LevelDiff: , LevelLoop: 0, "
      "LevelRandom: False, LevelType: ";
  // Searched for rather than indexed, so other log lines around it do not matter. The log spells
  // booleans as "False", while the outbox JSON has false.
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "[ANALYTICS] -> LevelStart - level_info: " + L1 +
                          ", game_mode: levels, analyticType: All"),
            messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "[ANALYTICS] -> LevelFinish - level_info: " + L1 +
                          ", game_mode: levels, result: win, time: 7, progress: 100, continue: 0, "
                          "analyticType: All"),
            messages.end());
  // Offline: the monitor never connected, so no status line was written.
  for (const auto& m : messages)
    EXPECT_EQ(m.rfind("Connection Status Changed", 0), std::string::npos);
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Runtime::Subsystem
