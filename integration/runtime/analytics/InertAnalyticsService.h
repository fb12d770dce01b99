#pragma once
// What the locator hands out while it has no analytics service (no settings asset, or autoRun
// off): it takes every report and does nothing, so the game's calls need no checks.
#include "integration/runtime/analytics/IAnalyticsService.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

class InertAnalyticsService : public IAnalyticsService {
 public:
  void RunService(const Settings::IntegrationSettings&) override {}
  void VideoAdsAvailable(Text, Text, Text, AnalyticType) override {}
  void VideoAdsStarted(Text, Text, Text, AnalyticType) override {}
  void VideoAdsWatch(Text, Text, Text, Level, int, AnalyticType) override {}
  void PaymentSucceed(Text, Text, float, Text, AnalyticType) override {}
  void RateUs(Text, int, AnalyticType) override {}
  void LevelStart(Level, Text, AnalyticType) override {}
  void LevelFinish(Level, Text, Text, int, int, AnalyticType) override {}
  void StageStart(Level, Stage, AnalyticType) override {}
  void StageFinish(Level, Stage, Text, int, int, AnalyticType) override {}
  void Tutorial(Text, AnalyticType) override {}
  void Technical(Text, bool, AnalyticType) override {}
  void LevelUp(int, AnalyticType) override {}
  void Errors(Text, Text, Text, AnalyticType) override {}
  void SkinUnlock(Text, Text, Text, Text, AnalyticType) override {}
  void AbGroup(Text, Text, AnalyticType) override {}
  void CustomEvent(Text, Params, bool, AnalyticType) override {}
  const AbGroupSupplier& AbGroupParam() const override { return _abGroupParam; }
  void SetAbGroupParam(AbGroupSupplier supplier) override { _abGroupParam = std::move(supplier); }

 private:
  AbGroupSupplier _abGroupParam = [] { return std::string(); };
};

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
