// The one-second ad-watch window: bursts collapse into one report, the highest priority wins,
// banners skip the window, and the window runs on game time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "integration/runtime/analytics/AnalyticsService.h"
#include "tests/integration/runtime/analytics/RecordingAdapter.h"
#include "tests/integration/support/LogCapture.h"
#include "tests/integration/support/WorldFixture.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {
namespace {

LevelInfo NumberedLevel(int number) {
  LevelInfo info;
  info.LevelNumber = number;
  return info;
}

struct Report {
  double at;  // real seconds
  std::string adType;
  std::string placement;
  int priority;
};
struct Arrival {
  double at;  // real seconds
  std::string forwarded;
};
struct WindowCase {
  const char* name;
  std::vector<Report> reports;
  std::vector<Arrival> arrivals;
  double frozenFrom = -1;  // time scale 0 over [frozenFrom, frozenUntil) of real time
  double frozenUntil = -1;
};

class AdWatchWindow : public Integration::Test::WorldFixture {
 protected:
  // Each case in a world of its own, with its clock at zero.
  static std::vector<Arrival> Run(const WindowCase& c) {
    fl::World world;
    std::vector<std::string> journal;
    Analytics::Test::RecordingAdapter metrica{"metrica", AnalyticType::AppMetrica, journal};
    auto* service = world.CreateObject("svc")->AddComponent<AnalyticsService>();
    service->SetAdapters({&metrica});
    std::vector<Arrival> arrivals;
    size_t next = 0, seen = 0;
    while (world.routines().realClock < 4.0) {
      const double now = world.routines().realClock;
      fl::Time::timeScale = (now + 1e-9 >= c.frozenFrom && now + 1e-9 < c.frozenUntil) ? 0 : 1;
      for (; next < c.reports.size() && c.reports[next].at <= now + 1e-9; ++next) {
        const Report& r = c.reports[next];
        service->VideoAdsWatch(r.adType, r.placement, "watched", NumberedLevel(5), r.priority,
                               AnalyticType::AppMetrica);
      }
      for (; seen < journal.size(); ++seen)
        arrivals.push_back({now, journal[seen]});
      world.Step();
    }
    return arrivals;
  }
};

TEST_F(AdWatchWindow, Cases) {
  const std::string A = "metrica: VideoAdsWatch rewarded,A,watched,5";
  const std::string B = "metrica: VideoAdsWatch interstitial,B,watched,5";
  const std::string BANNER = "metrica: VideoAdsWatch banner,X,watched,5";
  const WindowCase cases[] = {
      {"higher priority later wins",
       {{0.0, "rewarded", "A", 1}, {0.5, "interstitial", "B", 2}},
       {{1.0, B}}},
      {"lower priority later loses",
       {{0.0, "rewarded", "A", 2}, {0.5, "interstitial", "B", 1}},
       {{1.0, A}}},
      {"equal priority: the first stays",
       {{0.0, "rewarded", "A", 1}, {0.5, "interstitial", "B", 1}},
       {{1.0, A}}},
      {"priority 0 is never sent", {{0.0, "rewarded", "A", 0}}, {}},
      {"banner goes at once beside a pending window",
       {{0.0, "rewarded", "A", 1}, {0.5, "banner", "X", 0}},
       {{0.5, BANNER}, {1.0, A}}},
      {"a new window after a send",
       {{0.0, "rewarded", "A", 1}, {1.5, "interstitial", "B", 1}},
       {{1.0, A}, {2.5, B}}},
      {"time scale 0 holds the window", {{0.0, "rewarded", "A", 1}}, {{3.0, A}}, 0.2, 2.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto arrivals = Run(c);
    ASSERT_EQ(arrivals.size(), c.arrivals.size());
    for (size_t i = 0; i < arrivals.size(); ++i) {
      EXPECT_EQ(arrivals[i].forwarded, c.arrivals[i].forwarded);
      // Sent in the frame that reaches the time (frames are 1/60 s).
      EXPECT_NEAR(arrivals[i].at, c.arrivals[i].at, 1.5 / 60);
    }
  }
}

TEST_F(AdWatchWindow, LogsEveryTryAndTheOneSend) {
  Integration::Test::LogCapture log;
  std::vector<std::string> journal;
  Analytics::Test::RecordingAdapter flyer{"flyer", AnalyticType::AppsFlyer, journal};
  auto* service = world.CreateObject("svc")->AddComponent<AnalyticsService>();
  service->SetAdapters({&flyer});
  service->VideoAdsWatch("rewarded", "Main", "watched", NumberedLevel(2), 1, AnalyticType::All);
  service->VideoAdsWatch("rewarded", "Revive", "clicked", std::nullopt, 3, AnalyticType::None);
  RunUntil(1.1);
  const std::string L2 =
      "LevelNumber: 2, LevelName: , LevelCount: 0, LevelDiff: , LevelLoop: 0, "
      "LevelRandom: False, LevelType: ";
  EXPECT_EQ(log.Messages(),
            (std::vector<std::string>{
                "[ANALYTICS] -> try VideoAdsWatch - ad_type: rewarded, placement: Main, result: "
                "watched, level_info: " +
                    L2 + ", analyticType: All",
                "[ANALYTICS] -> try VideoAdsWatch - ad_type: rewarded, placement: Revive, result: "
                "clicked, level_info: , analyticType: None",
                // The later values ride on the window; its selector is the one it opened with.
                "[ANALYTICS] -> sent VideoAdsWatch - ad_type: rewarded, placement: Revive, "
                "result: clicked, level_info: , analyticType: All",
            }));
  EXPECT_EQ(journal, std::vector<std::string>{"flyer: VideoAdsWatch rewarded,Revive,clicked,-"});
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Runtime::Analytics
