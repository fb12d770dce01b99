/*
 * Sets the contract between the analytics service and a single back-end. The report methods mirror
 * those of IAnalyticsService without its back-end selector, since a call here already has its
 * target. LevelFinish and StageFinish gain a time that the service's callers do not supply, and
 * VideoAdsWatch drops the priority. Reports return nothing, so the caller gets no delivery result
 * back.
 */
#pragma once
// One analytics back-end: turns a report of the analytics service into that back-end's event.
#include <optional>
#include <string>

#include "engine/sdk/ParameterMap.h"
#include "integration/runtime/analytics/AnalyticType.h"
#include "integration/runtime/analytics/LevelInfo.h"
#include "integration/runtime/analytics/StageInfo.h"
#include "integration/runtime/settings/IntegrationSettings.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

// Text, Level, Stage and Params are references to the caller's objects, possibly temporaries: an
// adapter that sends after the call has returned must copy what it needs.
class IAnalyticsAdapter {
 public:
  using Text = const std::string&;
  using Level = const std::optional<LevelInfo>&;
  using Stage = const std::optional<StageInfo>&;
  using Params = const std::optional<fl::sdk::ParameterMap>&;

  virtual ~IAnalyticsAdapter() = default;

  virtual Analytics::AnalyticType AnalyticType() const = 0;
  virtual void Initialize(const Settings::IntegrationSettings& settings) = 0;
  virtual void VideoAdsAvailable(Text adType, Text placement, Text result) = 0;
  virtual void VideoAdsStared(Text adType, Text placement, Text result) = 0;
  virtual void VideoAdsWatch(Text adType, Text placement, Text result, Level levelInfo) = 0;
  virtual void PaymentSucceed(Text inAppId, Text currency, float price, Text inAppType) = 0;
  virtual void RateUs(Text showReason, int rateResult) = 0;
  virtual void LevelStart(Level levelInfo, Text gameMode) = 0;
  // time and progress are neighbouring ints, so swapping them compiles without complaint.
  virtual void LevelFinish(Level levelInfo, Text gameMode, Text result, int time, int progress,
                           int continueCount) = 0;
  virtual void StageStart(Level levelInfo, Stage stageInfo) = 0;
  virtual void StageFinish(Level levelInfo, Stage stageInfo, Text result, int time, int progress,
                           int continueCount) = 0;
  virtual void Tutorial(Text stepName) = 0;
  virtual void Technical(Text stepName, bool firstStart) = 0;
  virtual void LevelUp(int level) = 0;
  virtual void Errors(Text type, Text place, Text errorName) = 0;
  virtual void SkinUnlock(Text skinType, Text skinName, Text skinRarity, Text unlockType) = 0;
  virtual void AbGroup(Text eventName, Text abGroupName) = 0;
  // An absent eventParams means an event without parameters. sendInstant is a wish that an adapter
  // may ignore, as AppsFlyerAdapter does.
  virtual void CustomEvent(Text eventName, Params eventParams, bool sendInstant) = 0;
};

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
