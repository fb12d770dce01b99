#pragma once
// The integration layer's service locator. It starts itself once per process, before the first
// scene, on a hidden object that survives scene loads, and then lives until the process ends:
// a scene reload neither recreates nor restarts anything here.
//
// Game code reaches the services as IntegrationSubsystem::Instance()->AnalyticsService() and
// ->AdsService(). Without a settings asset (or with autoRun off) the services are not created;
// the accessors then hand out inert ones, so the game's calls never need to check.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "integration/runtime/ads/AdsAnalyticsService.h"
#include "integration/runtime/ads/AdsService.h"
#include "integration/runtime/analytics/AnalyticsService.h"
#include "integration/runtime/settings/IntegrationSettings.h"

namespace Tarvik::Client::Integration::Runtime::Subsystem {

using SettingsAsset = Settings::IntegrationSettings;
using AnalyticsComponent = Analytics::AnalyticsService;
using AdsComponent = Ads::AdsService;

class IntegrationSubsystem : public fl::Component {
  FL_TYPE(IntegrationSubsystem, fl::Component)
 public:
  static constexpr const char* Version = "0.8.1";

  // The one locator; null until Initialize ran in this world.
  static IntegrationSubsystem* Instance() { return _instance.get(); }

  // The program calls this once per process, after creating the world and before loading the
  // first scene (our engine's application-start hook). `contentFolder` holds the settings asset.
  // A second call while the locator lives does nothing.
  static void Initialize(const std::filesystem::path& contentFolder);

  // The loaded settings asset; null when there was none.
  const SettingsAsset* Settings() const { return _settings ? &*_settings : nullptr; }
  Analytics::IAnalyticsService& AnalyticsService() const;
  Ads::IAdsService& AdsService() const;
  // Whether Run created the services (false: the accessors above hand out inert ones).
  bool Running() const { return _analyticsService != nullptr; }

  // Creates and starts the services; Launch calls it when the settings say autoRun.
  void Run();

 private:
  void Launch();
  void LoadSettings();

  static inline fl::Ref<IntegrationSubsystem> _instance;
  std::filesystem::path _contentFolder;
  std::optional<SettingsAsset> _settings;
  fl::Ref<AnalyticsComponent> _analyticsService;
  fl::Ref<AdsComponent> _adsService;
  std::unique_ptr<Ads::AdsAnalyticsService> adsAnalyticsService;
};

}  // namespace Tarvik::Client::Integration::Runtime::Subsystem
