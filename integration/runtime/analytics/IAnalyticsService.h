#pragma once
// The one door through which the game reports analytics. Every report names the back-ends it
// is for; the service logs it, measures what needs measuring and hands it to those back-ends.
#include <functional>
#include <optional>
#include <string>

#include "engine/sdk/ParameterMap.h"
#include "integration/runtime/analytics/AnalyticType.h"
#include "integration/runtime/analytics/LevelInfo.h"
#include "integration/runtime/analytics/StageInfo.h"
#include "integration/runtime/settings/IntegrationSettings.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

class IAnalyticsService {
 public:
  using Text = const std::string&;
  using Level = const std::optional<LevelInfo>&;
  using Stage = const std::optional<StageInfo>&;
  using Params = const std::optional<fl::sdk::ParameterMap>&;
  using AbGroupSupplier = std::function<std::string()>;

  virtual ~IAnalyticsService() = default;

  // The locator hands over its own settings; the service keeps them for its adapters.
  virtual void RunService(const Settings::IntegrationSettings& settings) = 0;
  virtual void VideoAdsAvailable(Text adType, Text placement, Text result,
                                 AnalyticType analyticType) = 0;
  virtual void VideoAdsStarted(Text adType, Text placement, Text result,
                               AnalyticType analyticType) = 0;
  virtual void VideoAdsWatch(Text adType, Text placement, Text result, Level levelInfo,
                             int priority, AnalyticType analyticType) = 0;
  virtual void PaymentSucceed(Text inAppId, Text currency, float price, Text inAppType,
                              AnalyticType analyticType) = 0;
  virtual void RateUs(Text showReason, int rateResult, AnalyticType analyticType) = 0;
  virtual void LevelStart(Level levelInfo, Text gameMode, AnalyticType analyticType) = 0;
  virtual void LevelFinish(Level levelInfo, Text gameMode, Text result, int progress,
                           int continueCount, AnalyticType analyticType) = 0;
  virtual void StageStart(Level levelInfo, Stage stageInfo, AnalyticType analyticType) = 0;
  virtual void StageFinish(Level levelInfo, Stage stageInfo, Text result, int progress,
                           int continueCount, AnalyticType analyticType) = 0;
  virtual void Tutorial(Text stepName, AnalyticType analyticType) = 0;
  virtual void Technical(Text stepName, bool firstStart, AnalyticType analyticType) = 0;
  virtual void LevelUp(int level, AnalyticType analyticType) = 0;
  virtual void Errors(Text type, Text place, Text errorName, AnalyticType analyticType) = 0;
  virtual void SkinUnlock(Text skinType, Text skinName, Text skinRarity, Text unlockType,
                          AnalyticType analyticType) = 0;
  virtual void AbGroup(Text eventName, Text abGroupName, AnalyticType analyticType) = 0;
  virtual void CustomEvent(Text eventName, Params eventParams, bool sendInstant,
                           AnalyticType analyticType) = 0;

  // The supplier of the A/B group value every statistics event carries.
  virtual const AbGroupSupplier& AbGroupParam() const = 0;
  virtual void SetAbGroupParam(AbGroupSupplier supplier) = 0;
};

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
