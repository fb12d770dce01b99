/*
 * Drives the analytics service with two recording adapters and checks both of its outputs: the log
 * line and the calls passed on. A report goes in with a selector, is logged once, and reaches the
 * adapters whose type shares a bit with that selector, in the order they were registered. Both
 * adapters write into one journal, which makes that order visible. For finish reports the service
 * works out the elapsed time itself from the matching start, so the timing tests set the global
 * game time before each step that depends on it.
 */
#include "integration/runtime/analytics/AnalyticsService.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "tests/integration/runtime/analytics/RecordingAdapter.h"
#include "tests/integration/support/LogCapture.h"
#include "tests/integration/support/WorldFixture.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {
namespace {

using Test::RecordingAdapter;

class AnalyticsServiceTest : public Integration::Test::WorldFixture {
 protected:
  // The adapters are registered in the constructor body, when all members already exist. Metrica
  // comes first in the list, and the expected journals rely on that order.
  AnalyticsServiceTest() { service.SetAdapters({&metrica, &flyer}); }

  // Game time as the service reads it; the timing cases set it by hand.
  float& now = fl::Time::time;
  // Declared ahead of both adapters because each of them keeps a reference to it.
  std::vector<std::string> journal;
  RecordingAdapter metrica{"metrica", AnalyticType::AppMetrica, journal};
  RecordingAdapter flyer{"flyer", AnalyticType::AppsFlyer, journal};
  AnalyticsService& service =
      *world.CreateObject("IntegrationSubsystem")->AddComponent<AnalyticsService>();
  Integration::Test::LogCapture log;
};

// A level with only its number set; the other fields keep their defaults, which print as empty
// text, 0 or False.
LevelInfo Level(int number) {
  LevelInfo info;
  info.LevelNumber = number;
  return info;
}

TEST_F(AnalyticsServiceTest, RoutesBySharedBitInRegistrationOrder) {
  const struct {
    AnalyticType selector;
    std::vector<std::string> reached;
  } cases[] = {
      {AnalyticType::None, {}},
      {AnalyticType::AppMetrica, {"metrica: Tutorial step"}},
      {AnalyticType::AppsFlyer, {"flyer: Tutorial step"}},
      {AnalyticType::All, {"metrica: Tutorial step", "flyer: Tutorial step"}},
  };
  // Only the journal is emptied for each row. The log keeps growing, so front() after the loop is
  // the line of the first row, None; that row has to stay first.
  for (const auto& c : cases) {
    journal.clear();
    service.Tutorial("step", c.selector);
    EXPECT_EQ(journal, c.reached) << ToString(c.selector);
  }
  // A report with no adapter for it still writes its line.
  EXPECT_EQ(log.Messages().front(),
            "[ANALYTICS] -> Tutorial - step_name: step, analyticType: None");
}

// Follows each report from the service call to the log and to both adapters. The finish reports
// show what the service adds: LevelFinish is called with progress 80 and continue 0, and the
// adapter receives 0,80,0 because the elapsed time is put in front.
TEST_F(AnalyticsServiceTest, EveryReportLogsItsLineThenForwards) {
  const LevelInfo l3 = Level(3);
  const StageInfo s2{2, "bridge", 5};
  const std::string L3 =
      "LevelNumber: 3, LevelName: , LevelCount: 0, LevelDiff: , LevelLoop: 0, "
      "LevelRandom: False, LevelType: ";
  // The forwarded text has no adapter name; the loop adds it for both. Log and journal format
  // values differently, so the price 0.99f reads 0.99 in the line but 0.990000 in the journal,
  // where std::to_string writes it.
  const struct {
    std::function<void(AnalyticsService&)> report;
    std::string line;
    std::string forwarded;
  } cases[] = {
      {[](auto& s) { s.VideoAdsAvailable("rewarded", "Main", "success", AnalyticType::All); },
       "[ANALYTICS] -> VideoAdsAvailable - ad_type: rewarded, placement: Main, result: success, "
       "analyticType: All",
       "VideoAdsAvailable rewarded,Main,success"},
      {[](auto& s) { s.VideoAdsStarted("rewarded", "Main", "start", AnalyticType::All); },
       "[ANALYTICS] -> VideoAdsStarted - ad_type: rewarded, placement: Main, result: start, "
       "analyticType: All",
       "VideoAdsStared rewarded,Main,start"},
      {[](auto& s) {
         s.PaymentSucceed("skin_pack", "USD", 0.99f, "non_consumable", AnalyticType::All);
       },
       "[ANALYTICS] -> PaymentSucceed - inapp_id: skin_pack, currency: USD, price: 0.99, "
       "inapp_type: non_consumable, analyticType: All",
       "PaymentSucceed skin_pack,USD,0.990000,non_consumable"},
      {[](auto& s) { s.RateUs("level_10", 5, AnalyticType::All); },
       "[ANALYTICS] -> RateUs - show_reason: level_10, rate_result: 5, analyticType: All",
       "RateUs level_10,5"},
      {[&](auto& s) { s.LevelStart(l3, "levels", AnalyticType::All); },
       "[ANALYTICS] -> LevelStart - level_info: " + L3 + ", game_mode: levels, analyticType: All",
       "LevelStart 3,levels"},
      {[&](auto& s) { s.LevelFinish(l3, "levels", "win", 80, 0, AnalyticType::All); },
       "[ANALYTICS] -> LevelFinish - level_info: " + L3 +
           ", game_mode: levels, result: win, time: 0, progress: 80, continue: 0, analyticType: "
           "All",
       "LevelFinish 3,levels,win,0,80,0"},
      {[&](auto& s) { s.StageStart(l3, s2, AnalyticType::All); },
       "[ANALYTICS] -> StageStart - level_info: " + L3 +
           ", stage_info: StageNumber: 2, StageName: bridge, StageCount: 5, analyticType: All",
       "StageStart 3,2"},
      {[&](auto& s) { s.StageFinish(l3, s2, "lose", 40, 1, AnalyticType::All); },
       "[ANALYTICS] -> StageFinish - level_info: " + L3 +
           ", stage_info: StageNumber: 2, StageName: bridge, StageCount: 5, result: lose, "
           "time: 0, progress: 40, continue: 1, analyticType: All",
       "StageFinish 3,2,lose,0,40,1"},
      {[](auto& s) { s.Tutorial("swipe", AnalyticType::All); },
       "[ANALYTICS] -> Tutorial - step_name: swipe, analyticType: All", "Tutorial swipe"},
      {[](auto& s) { s.Technical("boot", true, AnalyticType::All); },
       "[ANALYTICS] -> Technical - step_name: boot, first_start: True, analyticType: All",
       "Technical boot,1"},
      {[](auto& s) { s.LevelUp(4, AnalyticType::All); },
       "[ANALYTICS] -> LevelUp - level: 4, analyticType: All", "LevelUp 4"},
      {[](auto& s) { s.Errors("save", "menu", "disk_full", AnalyticType::All); },
       "[ANALYTICS] -> Errors - type: save, place: menu, error_name: disk_full, analyticType: All",
       "Errors save,menu,disk_full"},
      {[](auto& s) { s.SkinUnlock("cone", "mint", "rare", "random", AnalyticType::All); },
       "[ANALYTICS] -> SkinUnlock - skin_type: cone, skin_name: mint, skin_rarity: rare, "
       "unlock_type: random, analyticType: All",
       "SkinUnlock cone,mint,rare,random"},
      {[](auto& s) { s.AbGroup("assign", "B", AnalyticType::All); },
       "[ANALYTICS] -> AbGroup - action: assign, ab_group_name: B, analyticType: All",
       "AbGroup assign,B"},
      {[](auto& s) {
         // The journal shows the number of parameters and the instant flag as 1,1, while the log
         // line carries neither.
         fl::sdk::ParameterMap params;
         params.Add("k", 1);
         s.CustomEvent("boss_seen", params, true, AnalyticType::All);
       },
       "[ANALYTICS] -> CustomEvent - action: boss_seen, analyticType: All",
       "CustomEvent boss_seen,1,1"},
  };
  // Rows share one service, so their order matters: each start row precedes its finish row with
  // the clock unchanged, which gives time 0. Without the start the finish would report -1.
  for (const auto& c : cases) {
    journal.clear();
    log.lines.clear();
    c.report(service);
    // Comparing with a one-element list proves that the line is written once per report, not once
    // per adapter.
    EXPECT_EQ(log.Messages(), std::vector<std::string>{c.line});
    EXPECT_EQ(journal,
              (std::vector<std::string>{"metrica: " + c.forwarded, "flyer: " + c.forwarded}));
  }
}

// Pins how elapsed level time is rounded and when a start counts. Truncating the readings first
// gives 20 - 12 = 8, whereas truncating the difference of 7.5 would give 7.
TEST_F(AnalyticsServiceTest, LevelTimeIsWholeGameSecondsAndMinusOneWithoutAStart) {
  now = 12.7f;
  service.LevelStart(Level(1), "levels", AnalyticType::AppMetrica);
  now = 20.2f;  // 20 - 12: each reading is truncated on its own
  service.LevelFinish(Level(1), "levels", "win", 0, 0, AnalyticType::AppMetrica);
  // The finish before this one used up the start, so the same call now reports -1 instead of 8.
  service.LevelFinish(Level(1), "levels", "win", 0, 0, AnalyticType::AppMetrica);
  now = 30.0f;
  service.LevelStart(Level(2), "levels", AnalyticType::AppMetrica);
  now = 31.5f;
  service.LevelStart(Level(2), "levels", AnalyticType::AppMetrica);  // the later start counts
  now = 38.9f;
  // 38 - 31 = 7; measured from the earlier start at 30 it would be 8.
  service.LevelFinish(Level(2), "levels", "lose", 0, 0, AnalyticType::AppMetrica);
  EXPECT_EQ(journal,
            (std::vector<std::string>{
                "metrica: LevelStart 1,levels", "metrica: LevelFinish 1,levels,win,8,0,0",
                "metrica: LevelFinish 1,levels,win,-1,0,0", "metrica: LevelStart 2,levels",
                "metrica: LevelStart 2,levels", "metrica: LevelFinish 2,levels,lose,7,0,0"}));
}

// Nests a stage inside a level: the stage takes 16 - 9 = 7 and the level 16 - 5 = 11. The repeated
// stage finish gives -1 and must not use up the level's start.
TEST_F(AnalyticsServiceTest, StageTimeRunsApartFromLevelTime) {
  now = 5;
  service.LevelStart(Level(1), "levels", AnalyticType::AppsFlyer);
  now = 9;
  service.StageStart(Level(1), StageInfo{1, "", 2}, AnalyticType::AppsFlyer);
  now = 16;
  service.StageFinish(Level(1), StageInfo{1, "", 2}, "win", 50, 0, AnalyticType::AppsFlyer);
  service.StageFinish(Level(1), StageInfo{1, "", 2}, "win", 50, 0, AnalyticType::AppsFlyer);
  service.LevelFinish(Level(1), "levels", "win", 100, 0, AnalyticType::AppsFlyer);
  // Entries 0 and 1 are the two starts, so the finishes begin at index 2.
  EXPECT_EQ(journal[2], "flyer: StageFinish 1,1,win,7,50,0");
  EXPECT_EQ(journal[3], "flyer: StageFinish 1,1,win,-1,50,0");
  EXPECT_EQ(journal[4], "flyer: LevelFinish 1,levels,win,11,100,0");
  // One line is logged per report, so log and journal indices match here; the log must show the
  // same computed time as the adapter.
  EXPECT_NE(log.Messages()[2].find(", time: 7, "), std::string::npos);
}

// Compares addresses, not answers: two services without a supplier must hand out the very same
// default object. The comparison comes before SetAbGroupParam, which gives this service its own
// supplier.
TEST_F(AnalyticsServiceTest, AbGroupDefaultsToOneSharedEmptySupplier) {
  const auto* first = &service.AbGroupParam();
  EXPECT_EQ(service.AbGroupParam()(), "");
  AnalyticsService other;
  EXPECT_EQ(&other.AbGroupParam(), first);
  service.SetAbGroupParam([] { return std::string("B"); });
  EXPECT_EQ(service.AbGroupParam()(), "B");
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Runtime::Analytics
