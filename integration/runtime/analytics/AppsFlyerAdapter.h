/*
 * Declares an adapter that acts on Initialize, PaymentSucceed and CustomEvent and answers the
 * remaining reports with empty bodies, so a caller can pass it any report of the interface without
 * asking first which back-end it has.
 */
#pragma once
// The attribution back-end. Attribution only cares about money (and whatever custom events a
// campaign asks for), so every other report stops here.
#include "engine/core/Component.h"
#include "integration/runtime/analytics/IAnalyticsAdapter.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

class AppsFlyerAdapter : public fl::Component, public IAnalyticsAdapter {
  FL_TYPE(AppsFlyerAdapter, fl::Component)
 public:
  static constexpr const char* PURCHASE = "af_purchase";

  // Inside the class this method hides the type of the same name, so the return type needs its
  // namespace. Before :: only types and namespaces are looked up, so AnalyticType::AppsFlyer below
  // still resolves.
  Analytics::AnalyticType AnalyticType() const override { return _analyticType; }
  void Initialize(const Settings::IntegrationSettings& settings) override;
  void PaymentSucceed(Text inAppId, Text currency, float price, Text inAppType) override;
  void CustomEvent(Text eventName, Params eventParams, bool sendInstant) override;

  // These must stay although they do nothing: the interface declares them pure, and without one of
  // them the class would be abstract.
  void VideoAdsAvailable(Text, Text, Text) override {}
  void VideoAdsStared(Text, Text, Text) override {}
  void VideoAdsWatch(Text, Text, Text, Level) override {}
  void RateUs(Text, int) override {}
  void LevelStart(Level, Text) override {}
  void LevelFinish(Level, Text, Text, int, int, int) override {}
  void StageStart(Level, Stage) override {}
  void StageFinish(Level, Stage, Text, int, int, int) override {}
  void Tutorial(Text) override {}
  void Technical(Text, bool) override {}
  void LevelUp(int) override {}
  void Errors(Text, Text, Text) override {}
  void SkinUnlock(Text, Text, Text, Text) override {}
  void AbGroup(Text, Text) override {}

 private:
  const Analytics::AnalyticType _analyticType = AnalyticType::AppsFlyer;
};

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
