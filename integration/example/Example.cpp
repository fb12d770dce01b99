#include "integration/example/Example.h"

#include "engine/core/Log.h"
#include "integration/runtime/subsystem/IntegrationSubsystem.h"

namespace Tarvik::Client::Integration::Example {

FL_DEFINE_TYPE(Example)

using Runtime::Analytics::AnalyticType;
using Runtime::Analytics::LevelInfo;
using Runtime::Subsystem::IntegrationSubsystem;

namespace {
// The example scene may run without the locator (a bare test world): then there is nothing
// to press against.
IntegrationSubsystem* Locator() {
  return IntegrationSubsystem::Instance();
}
}  // namespace

void Example::OnShowBannerButtonClick() {
  fl::Log::Info("OnShowBannerButtonClick");
  if (auto* locator = Locator()) locator->AdsService().ShowBanner();
}

void Example::OnShowRewardButtonClick() {
  fl::Log::Info("OnShowRewardButtonClick");
  if (auto* locator = Locator())
    locator->AdsService().ShowVideo(true, "Main", LevelInfo{}, {}, false);
}

void Example::OnShowInterButtonClick() {
  fl::Log::Info("OnShowInterButtonClick");
  if (auto* locator = Locator())
    locator->AdsService().ShowVideo(false, "Main", LevelInfo{}, {}, false);
}

void Example::OnSendLevelStartButtonClick() {
  fl::Log::Info("OnSendLevelStartButtonClick");
  if (auto* locator = Locator())
    locator->AnalyticsService().LevelStart(LevelInfo{}, "level0001", AnalyticType::All);
}

void Example::OnSendLevelFinishButtonClick() {
  fl::Log::Info("OnSendLevelFinishButtonClick");
  if (auto* locator = Locator())
    locator->AnalyticsService().LevelFinish(LevelInfo{}, "level0001", "finish", 100, 1,
                                            AnalyticType::All);
}

}  // namespace Tarvik::Client::Integration::Example
