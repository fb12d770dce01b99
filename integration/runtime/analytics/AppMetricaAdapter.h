#pragma once
// The statistics back-end: every report becomes a named event with a typed parameter map.
// Each event starts with "ab_group"; events we want to see on the dashboard within the
// session (level, stage, tutorial, technical, errors, A/B) flush the client's buffer at once.
#include <functional>

#include "engine/core/Component.h"
#include "integration/runtime/analytics/IAnalyticsAdapter.h"
#include "integration/runtime/analytics/IAnalyticsService.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

class AppMetricaAdapter : public fl::Component, public IAnalyticsAdapter {
  FL_TYPE(AppMetricaAdapter, fl::Component)
 public:
  // The service whose A/B group every event carries (read afresh for each event).
  void SetOwner(const IAnalyticsService* owner) { _owner = owner; }
  // Where the ad events' "connection" comes from; the connectivity monitor's flag unless set.
  void SetConnectionSource(std::function<bool()> isConnected) {
    _isConnected = std::move(isConnected);
  }

  Analytics::AnalyticType AnalyticType() const override { return _analyticType; }
  void Initialize(const Settings::IntegrationSettings& settings) override;
  void VideoAdsAvailable(Text adType, Text placement, Text result) override;
  void VideoAdsStared(Text adType, Text placement, Text result) override;
  void VideoAdsWatch(Text adType, Text placement, Text result, Level levelInfo) override;
  void PaymentSucceed(Text inAppId, Text currency, float price, Text inAppType) override;
  void RateUs(Text showReason, int rateResult) override;
  void LevelStart(Level levelInfo, Text gameMode) override;
  void LevelFinish(Level levelInfo, Text gameMode, Text result, int time, int progress,
                   int continueCount) override;
  void StageStart(Level levelInfo, Stage stageInfo) override;
  void StageFinish(Level levelInfo, Stage stageInfo, Text result, int time, int progress,
                   int continueCount) override;
  void Tutorial(Text stepName) override;
  void Technical(Text stepName, bool firstStart) override;
  void LevelUp(int level) override;
  void Errors(Text type, Text place, Text errorName) override;
  void SkinUnlock(Text skinType, Text skinName, Text skinRarity, Text unlockType) override;
  void AbGroup(Text eventName, Text abGroupName) override;
  void CustomEvent(Text eventName, Params eventParams, bool sendInstant) override;

 private:
  fl::sdk::ParameterMap GenerateDefaultDict() const;
  void AddAdEntries(fl::sdk::ParameterMap& map, Text adType, Text placement, Text result) const;
  static void Report(const char* eventName, const fl::sdk::ParameterMap& map, bool sendBuffer);

  const Analytics::AnalyticType _analyticType = AnalyticType::AppMetrica;
  const IAnalyticsService* _owner = nullptr;
  std::function<bool()> _isConnected;
};

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
