#pragma once
// The analytics dispatcher. Logs one "[ANALYTICS] -> " line per report, picks the adapters the
// report's selector names and forwards the report to them, in registration order.
//
// On top of forwarding it measures level and stage durations in whole seconds of game time,
// collapses bursts of ad-watch reports into one per second (the highest priority wins), and
// supplies the A/B group that statistics events carry.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "integration/runtime/analytics/IAnalyticsAdapter.h"
#include "integration/runtime/analytics/IAnalyticsService.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

class AnalyticsService : public fl::Behaviour, public IAnalyticsService {
  FL_TYPE(AnalyticsService, fl::Behaviour)
 public:
  // How long ad-watch reports are collected before the best one is sent, in game seconds.
  static constexpr float AD_WATCH_WINDOW = 1.0f;

  void RunService(const Settings::IntegrationSettings& settings) override;
  void VideoAdsAvailable(Text adType, Text placement, Text result,
                         AnalyticType analyticType) override;
  void VideoAdsStarted(Text adType, Text placement, Text result,
                       AnalyticType analyticType) override;
  void VideoAdsWatch(Text adType, Text placement, Text result, Level levelInfo, int priority,
                     AnalyticType analyticType) override;
  void PaymentSucceed(Text inAppId, Text currency, float price, Text inAppType,
                      AnalyticType analyticType) override;
  void RateUs(Text showReason, int rateResult, AnalyticType analyticType) override;
  void LevelStart(Level levelInfo, Text gameMode, AnalyticType analyticType) override;
  void LevelFinish(Level levelInfo, Text gameMode, Text result, int progress, int continueCount,
                   AnalyticType analyticType) override;
  void StageStart(Level levelInfo, Stage stageInfo, AnalyticType analyticType) override;
  void StageFinish(Level levelInfo, Stage stageInfo, Text result, int progress, int continueCount,
                   AnalyticType analyticType) override;
  void Tutorial(Text stepName, AnalyticType analyticType) override;
  void Technical(Text stepName, bool firstStart, AnalyticType analyticType) override;
  void LevelUp(int level, AnalyticType analyticType) override;
  void Errors(Text type, Text place, Text errorName, AnalyticType analyticType) override;
  void SkinUnlock(Text skinType, Text skinName, Text skinRarity, Text unlockType,
                  AnalyticType analyticType) override;
  void AbGroup(Text eventName, Text abGroupName, AnalyticType analyticType) override;
  void CustomEvent(Text eventName, Params eventParams, bool sendInstant,
                   AnalyticType analyticType) override;

  const AbGroupSupplier& AbGroupParam() const override;
  void SetAbGroupParam(AbGroupSupplier supplier) override { _abGroupParam = std::move(supplier); }

  // Replaces the registered back-ends (RunService registers ours); for hosts and tests that
  // bring their own, which must outlive the service.
  void SetAdapters(std::vector<IAnalyticsAdapter*> adapters) { _adapters = std::move(adapters); }
  std::vector<IAnalyticsAdapter*> GetAdaptersToSend(AnalyticType analyticType) const;

 private:
  int GameSeconds() const;
  // Elapsed whole seconds since `startTime`, which goes back to the -1 marker; -1 without one.
  int TakeElapsed(int& startTime) const;
  template <class Call>
  void Send(AnalyticType analyticType, Call call) const {
    for (IAnalyticsAdapter* adapter : GetAdaptersToSend(analyticType))
      call(*adapter);
  }

  fl::Routine SendVideoAdsWatchDelayed(AnalyticType analyticType);
  bool AdsWatchPending() const;

  std::vector<IAnalyticsAdapter*> _adapters;
  const Settings::IntegrationSettings* _settings = nullptr;
  AbGroupSupplier _abGroupParam;
  std::string _placement;
  std::string _adType;
  std::string _result;
  std::optional<LevelInfo> _levelInfo;
  int _priority = 0;
  int _levelStartTime = -1;
  int _stageStartTime = -1;
  fl::RoutineHandle _adsCoroutine;
};

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
