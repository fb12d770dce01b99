/*
 * Declares a purely abstract service with no state of its own. Callers ask for readiness, request
 * a video or banner, and install handlers that an implementation can call back. Each handler has a
 * getter paired with a setter, so that a subscriber can read the current one, join its own to it
 * with Combine and store the result. InertAdsService implements the same contract without a
 * network.
 */
#pragma once
// What the game asks of an ad network: readiness, showing videos and banners, and the report
// events that let analytics count what was shown.
#include <functional>
#include <optional>
#include <string>

#include "integration/runtime/analytics/LevelInfo.h"

namespace Tarvik::Client::Integration::Runtime::Ads {

class IAdsService {
 public:
  using Text = const std::string&;
  using Level = const std::optional<Analytics::LevelInfo>&;
  using RewardCallback = std::function<void()>;
  using MuteCallback = std::function<void(bool mute)>;
  using Predicate = std::function<bool()>;
  using WatchEvent = std::function<void(
      const std::string& adType, const std::string& placement, const std::string& result,
      const std::optional<Analytics::LevelInfo>& levelInfo, int priority)>;
  using ReportEvent = std::function<void(const std::string& adType, const std::string& placement,
                                         const std::string& result)>;

  virtual ~IAdsService() = default;

  virtual void RunService() = 0;
  virtual bool IsInterstitialVideoReady() = 0;
  virtual bool IsRewardVideoReady() = 0;
  // The reward may be granted inside this call, before it returns: InertAdsService does so and
  // then returns true. Callers should have their state ready beforehand. An empty rewardCallback
  // is allowed there, as it is tested before use.
  virtual bool ShowVideo(bool rewarded, Text placement, Level levelInfo,
                         RewardCallback rewardCallback, bool ignoreTimeout) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // The returned handler may be empty, as in InertAdsService, and calling an empty std::function
  // throws, so test it first.
  virtual const RewardCallback& OnAdNotReady() const = 0;
  // Takes one handler, not a list. To keep earlier subscribers, pass the result of Combine on the
  // current handler and the new one.
  virtual void SetOnAdNotReady(RewardCallback callback) = 0;
  virtual const MuteCallback& OnMuteGame() const = 0;
  virtual void SetOnMuteGame(MuteCallback callback) = 0;
  // Combine joins handlers that return void, so a Predicate cannot be chained that way.
  virtual const Predicate& NoAdFunc() const = 0;
  virtual void SetNoAdFunc(Predicate function) = 0;
  virtual const Predicate& AdShowFunc() const = 0;
  virtual void SetAdShowFunc(Predicate function) = 0;
  virtual void LoadInterstitial() = 0;
  virtual void LoadRewardedAd() = 0;
  virtual void CreteBanner() = 0;
  // Carries the level and a priority besides the three texts, matching what
  // AnalyticsService::VideoAdsWatch needs to choose between competing reports.
  virtual const WatchEvent& OnVideoAdsWatch() const = 0;
  virtual void SetOnVideoAdsWatch(WatchEvent handler) = 0;
  virtual const ReportEvent& OnVideoAdsStarted() const = 0;
  virtual void SetOnVideoAdsStarted(ReportEvent handler) = 0;
  virtual const ReportEvent& OnVideoAdsAvailable() const = 0;
  virtual void SetOnVideoAdsAvailable(ReportEvent handler) = 0;
};

}  // namespace Tarvik::Client::Integration::Runtime::Ads
