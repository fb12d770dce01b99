#include "integration/runtime/ads/AdsService.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "integration/runtime/ads/AdsAnalyticsService.h"
#include "integration/runtime/ads/InertAdsService.h"
#include "integration/runtime/ads/Multicast.h"
#include "integration/runtime/analytics/InertAnalyticsService.h"
#include "tests/integration/support/WorldFixture.h"

namespace Tarvik::Client::Integration::Runtime::Ads {
namespace {

using Analytics::AnalyticType;
using Analytics::LevelInfo;

// Notes the three ad reports it is handed, with their selector.
class AdReportsJournal : public Analytics::InertAnalyticsService {
 public:
  void VideoAdsAvailable(Text t, Text p, Text r, AnalyticType a) override {
    calls.push_back("available " + t + "," + p + "," + r + "," + ToString(a));
  }
  void VideoAdsStarted(Text t, Text p, Text r, AnalyticType a) override {
    calls.push_back("started " + t + "," + p + "," + r + "," + ToString(a));
  }
  void VideoAdsWatch(Text t, Text p, Text r, Level l, int priority, AnalyticType a) override {
    calls.push_back("watch " + t + "," + p + "," + r + "," + std::to_string(l->LevelNumber) + "," +
                    std::to_string(priority) + "," + ToString(a));
  }
  std::vector<std::string> calls;
};

class AdsServiceTest : public Integration::Test::WorldFixture {
 protected:
  AdsService& ads = *world.CreateObject("IntegrationSubsystem")->AddComponent<AdsService>();
};

TEST_F(AdsServiceTest, NothingIsEverReady) {
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(ads.IsRewardVideoReady());
    EXPECT_FALSE(ads.IsInterstitialVideoReady());
    ads.LoadRewardedAd();
    ads.LoadInterstitial();
    world.Step();
  }
}

TEST_F(AdsServiceTest, ShowVideoGrantsEachRewardOnceBeforeReturning) {
  int first = 0, second = 0;
  bool returned = false;
  LevelInfo level;
  level.LevelNumber = 4;
  returned = ads.ShowVideo(
      true, "Main", level,
      [&] {
        EXPECT_FALSE(returned);
        ++first;
      },
      false);
  EXPECT_TRUE(returned);
  EXPECT_TRUE(ads.ShowVideo(
      false, "Revive", std::nullopt, [&] { ++second; }, true));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(ads.ShowVideo(true, "Skip", LevelInfo{}, {}, false));  // no callback: still true
  EXPECT_EQ(ads.placement(), "Skip");
}

TEST_F(AdsServiceTest, DefaultPredicatesAreSharedAndAnswerNoPurchaseAndAllowed) {
  EXPECT_FALSE(ads.NoAdFunc()());
  EXPECT_TRUE(ads.AdShowFunc()());
  AdsService& other = *world.CreateObject("other")->AddComponent<AdsService>();
  EXPECT_EQ(&ads.NoAdFunc(), &other.NoAdFunc());
  EXPECT_EQ(&ads.AdShowFunc(), &other.AdShowFunc());
  ads.SetNoAdFunc([] { return true; });
  EXPECT_TRUE(ads.NoAdFunc()());
}

TEST_F(AdsServiceTest, BridgeForwardsAllThreeReportsForEveryBackEnd) {
  AdReportsJournal analytics;
  std::vector<std::string> order;
  ads.SetOnVideoAdsWatch([&](auto&&...) { order.push_back("earlier subscriber"); });
  AdsAnalyticsService bridge;
  bridge.Init(ads, [&]() -> Analytics::IAnalyticsService& {
    order.push_back("bridge");
    return analytics;
  });
  LevelInfo level;
  level.LevelNumber = 6;
  ads.OnVideoAdsWatch()("rewarded", "Main", "watched", level, 2);
  ads.OnVideoAdsStarted()("interstitial", "Menu", "start");
  ads.OnVideoAdsAvailable()("banner", "game", "success");
  EXPECT_EQ(order, (std::vector<std::string>{"earlier subscriber", "bridge", "bridge", "bridge"}));
  EXPECT_EQ(analytics.calls, (std::vector<std::string>{
                                 "watch rewarded,Main,watched,6,2,All",
                                 "started interstitial,Menu,start,All",
                                 "available banner,game,success,All",
                             }));
}

TEST(InertAdsService, AnswersAsTheServiceWithoutANetwork) {
  InertAdsService inert;
  int rewards = 0;
  EXPECT_FALSE(inert.IsRewardVideoReady());
  EXPECT_FALSE(inert.IsInterstitialVideoReady());
  EXPECT_TRUE(inert.ShowVideo(
      true, "Main", LevelInfo{}, [&] { ++rewards; }, false));
  EXPECT_EQ(rewards, 1);
  EXPECT_FALSE(inert.NoAdFunc()());
  EXPECT_TRUE(inert.AdShowFunc()());
}

TEST(Multicast, RunsHandlersInTheOrderAdded) {
  std::string heard;
  std::function<void(int)> all;
  all = Combine(all, std::function<void(int)>([&](int v) { heard += "a" + std::to_string(v); }));
  all = Combine(all, std::function<void(int)>([&](int v) { heard += "b" + std::to_string(v); }));
  all(1);
  EXPECT_EQ(heard, "a1b1");
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Runtime::Ads
