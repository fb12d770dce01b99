#include "game/flow/AdManager.h"

#include "engine/core/World.h"
#include "game/flow/SceneController.h"
#include "integration/runtime/subsystem/IntegrationSubsystem.h"

FL_DEFINE_TYPE(AdManager)

using Tarvik::Client::Integration::Runtime::Ads::IAdsService;
using Tarvik::Client::Integration::Runtime::Subsystem::IntegrationSubsystem;

namespace {
// Before the integration layer has started there is no ads service to ask.
IAdsService* Ads() {
  IntegrationSubsystem* locator = IntegrationSubsystem::Instance();
  return locator ? &locator->AdsService() : nullptr;
}
}  // namespace

void AdManager::ShowInter(const std::string& place, const std::optional<LevelInfo>& li) {
  IAdsService* ads = Ads();
  if (ads && ads->IsInterstitialVideoReady()) ads->ShowVideo(false, place, li, {}, false);
}

bool AdManager::IsRewardedReady() {
  IAdsService* ads = Ads();
  return ads && ads->IsRewardVideoReady();
}

void AdManager::ShowRewarded(const std::string& place, const std::optional<LevelInfo>& li) {
  IAdsService* ads = Ads();
  if (ads && ads->IsRewardVideoReady())
    ads->ShowVideo(
        true, place, li, [this] { ReviveCallback(); }, false);
}

void AdManager::ShowRewardedSkip(const std::string& place, const std::optional<LevelInfo>& li) {
  IAdsService* ads = Ads();
  if (ads && ads->IsRewardVideoReady())
    ads->ShowVideo(
        true, place, li, [this] { SkipCallback(); }, false);
}

void AdManager::ReviveCallback() {
  if (auto* scene = fl::FindObjectOfType<SceneController>()) scene->Revive();
}

void AdManager::SkipCallback() {
  if (auto* scene = fl::FindObjectOfType<SceneController>()) scene->SkipLevel();
}

fl::Routine AdManager::DelayedShowBnner() {
  co_await fl::Seconds(5.0f);
  if (IAdsService* ads = Ads()) {
    ads->CreteBanner();
    ads->ShowBanner();
  }
}

fl::Routine AdManager::delayedShowDebugger() {
  co_await fl::Seconds(3.0f);
}
