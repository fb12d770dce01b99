/*
 * Starts the integration services and gives the game access to them. Initialize creates an object
 * that survives scene loads, puts the locator on it and launches it: the settings are loaded
 * first, then, if autoRun is on, Run adds the two SDK launchers, the internet status service,
 * analytics and ads, in that order. Until a service exists, its accessor returns an inert one, so
 * callers always get a usable reference.
 */
#include "integration/runtime/subsystem/IntegrationSubsystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/AttributionLauncher.h"
#include "integration/runtime/ads/InertAdsService.h"
#include "integration/runtime/analytics/InertAnalyticsService.h"
#include "integration/runtime/settings/IntegrationSettingsMissing.h"
#include "integration/runtime/utils/AppMetricaExt.h"
#include "integration/runtime/utils/InternetStatusService.h"

namespace Tarvik::Client::Integration::Runtime::Subsystem {

FL_DEFINE_TYPE(IntegrationSubsystem)

namespace {
const std::string PREFIX = "[INTEGRATION] -> ";
}

void IntegrationSubsystem::Initialize(const std::filesystem::path& contentFolder) {
  if (Instance()) return;
  fl::Log::Info(PREFIX + "Initialize Integration Subsystem");
  fl::World& world = fl::World::Current();
  fl::GameObject* host = world.CreateObject("IntegrationSubsystem");
  world.DontDestroyOnLoad(*host);
  auto* locator = host->AddComponent<IntegrationSubsystem>();
  locator->_contentFolder = contentFolder;
  // Set before Launch because the supplier given to the ads analytics in Run goes through
  // Instance(). It stays set if Launch throws, so the accessors keep working and return the inert
  // services.
  _instance = locator;
  try {
    locator->Launch();
  } catch (const std::exception& e) {
    // As an unhandled start-up error: logged, and the game goes on without services.
    fl::Log::Exception(e.what(), "IntegrationSubsystem.Initialize");
  }
}

void IntegrationSubsystem::Launch() {
  LoadSettings();
  // The settings stay loaded when autoRun is off, which is what a later Run needs.
  if (!_settings->autoRun) return;
  Run();
}

void IntegrationSubsystem::LoadSettings() {
  fl::Log::Info(PREFIX + "LoadSettings");
  auto loaded = SettingsAsset::Load(_contentFolder);
  if (!loaded) throw Settings::IntegrationSettingsMissing();
  _settings = std::move(*loaded);
}

void IntegrationSubsystem::Run() {
  // Without settings there is nothing to start from, and a second run would add the launchers and
  // services twice.
  if (!_settings || Running()) return;
  fl::Log::Info(PREFIX + "Run");
  fl::World& world = gameObject().world();

  // Both launchers are filled while inactive, so their start-up already sees our values.
  fl::Log::Info(PREFIX + "Add AppMetrica Launcher");
  fl::GameObject* metricaLauncher = world.CreateObject("AppMetricaLauncher", &transform());
  metricaLauncher->SetActive(false);
  auto* metrica = metricaLauncher->AddComponent<Utils::AppMetricaExt>();
  metrica->ApiKey = _settings->appMetricaApiKey;
  metrica->SessionTimeoutSec = _settings->appMetricaSessionTimeoutSec;
  metricaLauncher->SetActive(true);

  fl::Log::Info(PREFIX + "Add AppsFlyer Launcher");
  fl::GameObject* flyerLauncher = world.CreateObject("AppsFlyerLauncher", &transform());
  flyerLauncher->SetActive(false);
  auto* flyer = flyerLauncher->AddComponent<fl::sdk::AttributionLauncher>();
  flyer->devKey = _settings->appsFlyerDevKey;
  flyer->appID = _settings->appsFlyerAppId;
  flyer->getConversionData = true;
  flyerLauncher->SetActive(true);

  gameObject().AddComponent<Utils::InternetStatusService>();

  auto* analytics = gameObject().AddComponent<AnalyticsComponent>();
  // Stored before RunService, so AnalyticsService() already returns this component while it
  // starts.
  _analyticsService = analytics;
  analytics->RunService(*_settings);

  auto* ads = gameObject().AddComponent<AdsComponent>();
  _adsService = ads;
  adsAnalyticsService = std::make_unique<Ads::AdsAnalyticsService>();
  // Connected before the ads service runs, so the link is in place when ads start. The supplier
  // looks the analytics service up on each call instead of holding a reference to the component.
  adsAnalyticsService->Init(
      *ads, []() -> Analytics::IAnalyticsService& { return Instance()->AnalyticsService(); });
  ads->RunService();
}

// Ask again instead of keeping the reference: one taken before Run still points to the inert
// service afterwards.
Analytics::IAnalyticsService& IntegrationSubsystem::AnalyticsService() const {
  static Analytics::InertAnalyticsService inert;
  if (AnalyticsComponent* service = _analyticsService.get()) return *service;
  return inert;
}

Ads::IAdsService& IntegrationSubsystem::AdsService() const {
  static Ads::InertAdsService inert;
  if (AdsComponent* service = _adsService.get()) return *service;
  return inert;
}

}  // namespace Tarvik::Client::Integration::Runtime::Subsystem
