#pragma once
// The ads service of this build. There is no ad network behind it: nothing is ever ready, and
// a show request grants its reward at once, so every reward path of the game stays playable.
// The full shape is kept so a real network can slot in behind the same calls.
#include "engine/core/Component.h"
#include "integration/runtime/ads/IAdsService.h"
#include "integration/runtime/settings/IntegrationSettings.h"

namespace Tarvik::Client::Integration::Runtime::Ads {

class AdsService : public fl::Component, public IAdsService {
  FL_TYPE(AdsService, fl::Component)
 public:
  static constexpr const char* REWARDED = "rewarded";
  static constexpr const char* INTERSTITIAL = "interstitial";
  static constexpr const char* BANNER = "banner";
  static constexpr const char* CLICKED = "clicked";
  static constexpr const char* WATCHED = "watched";
  static constexpr const char* SUCCESS = "success";
  static constexpr const char* START = "start";
  static constexpr const char* NOT_AVAILABLE = "not_available";
  static constexpr const char* GAME = "game";

  void RunService() override {}
  bool IsInterstitialVideoReady() override { return false; }
  bool IsRewardVideoReady() override { return false; }
  bool ShowVideo(bool rewarded, Text placement, Level levelInfo, RewardCallback rewardCallback,
                 bool ignoreTimeout) override;
  void ShowBanner() override {}
  void HideBanner() override {}
  const RewardCallback& OnAdNotReady() const override { return _onAdNotReady; }
  void SetOnAdNotReady(RewardCallback callback) override { _onAdNotReady = std::move(callback); }
  const MuteCallback& OnMuteGame() const override { return _onMuteGame; }
  void SetOnMuteGame(MuteCallback callback) override { _onMuteGame = std::move(callback); }
  const Predicate& NoAdFunc() const override;
  void SetNoAdFunc(Predicate function) override { _noAdFunc = std::move(function); }
  const Predicate& AdShowFunc() const override;
  void SetAdShowFunc(Predicate function) override { _adShowFunc = std::move(function); }
  void LoadInterstitial() override {}
  void LoadRewardedAd() override {}
  void CreteBanner() override {}
  const WatchEvent& OnVideoAdsWatch() const override { return _onVideoAdsWatch; }
  void SetOnVideoAdsWatch(WatchEvent handler) override { _onVideoAdsWatch = std::move(handler); }
  const ReportEvent& OnVideoAdsStarted() const override { return _onVideoAdsStarted; }
  void SetOnVideoAdsStarted(ReportEvent handler) override {
    _onVideoAdsStarted = std::move(handler);
  }
  const ReportEvent& OnVideoAdsAvailable() const override { return _onVideoAdsAvailable; }
  void SetOnVideoAdsAvailable(ReportEvent handler) override {
    _onVideoAdsAvailable = std::move(handler);
  }

  // The last show request.
  const std::string& placement() const { return _placement; }
  const std::optional<Analytics::LevelInfo>& levelInfo() const { return _levelInfo; }

 private:
  // Kept for the real network's pacing of interstitials; this build shows none.
  [[maybe_unused]] const Settings::IntegrationSettings* _settings = nullptr;
  [[maybe_unused]] float _lastInterstitialTime = 0;
  std::string _placement;
  std::optional<Analytics::LevelInfo> _levelInfo = Analytics::LevelInfo{};
  RewardCallback _rewardCallback;
  MuteCallback _onMuteGame;
  RewardCallback _onAdNotReady;
  Predicate _noAdFunc;
  Predicate _adShowFunc;
  WatchEvent _onVideoAdsWatch;
  ReportEvent _onVideoAdsStarted;
  ReportEvent _onVideoAdsAvailable;
};

}  // namespace Tarvik::Client::Integration::Runtime::Ads
