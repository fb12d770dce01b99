#pragma once
// What the locator hands out while it has no ads service (no settings asset, or autoRun off).
// It answers as the ads service does without a network, so the game plays the same either
// way: nothing is ready, and a show request grants its reward at once. It keeps no handlers.
#include "integration/runtime/ads/IAdsService.h"

namespace Tarvik::Client::Integration::Runtime::Ads {

class InertAdsService : public IAdsService {
 public:
  void RunService() override {}
  bool IsInterstitialVideoReady() override { return false; }
  bool IsRewardVideoReady() override { return false; }
  bool ShowVideo(bool, Text, Level, RewardCallback rewardCallback, bool) override {
    if (rewardCallback) rewardCallback();
    return true;
  }
  void ShowBanner() override {}
  void HideBanner() override {}
  const RewardCallback& OnAdNotReady() const override { return _none; }
  void SetOnAdNotReady(RewardCallback) override {}
  const MuteCallback& OnMuteGame() const override { return _noMute; }
  void SetOnMuteGame(MuteCallback) override {}
  const Predicate& NoAdFunc() const override { return _false; }
  void SetNoAdFunc(Predicate) override {}
  const Predicate& AdShowFunc() const override { return _true; }
  void SetAdShowFunc(Predicate) override {}
  void LoadInterstitial() override {}
  void LoadRewardedAd() override {}
  void CreteBanner() override {}
  const WatchEvent& OnVideoAdsWatch() const override { return _noWatch; }
  void SetOnVideoAdsWatch(WatchEvent) override {}
  const ReportEvent& OnVideoAdsStarted() const override { return _noReport; }
  void SetOnVideoAdsStarted(ReportEvent) override {}
  const ReportEvent& OnVideoAdsAvailable() const override { return _noReport; }
  void SetOnVideoAdsAvailable(ReportEvent) override {}

 private:
  RewardCallback _none;
  MuteCallback _noMute;
  Predicate _false = [] { return false; };
  Predicate _true = [] { return true; };
  WatchEvent _noWatch;
  ReportEvent _noReport;
};

}  // namespace Tarvik::Client::Integration::Runtime::Ads
