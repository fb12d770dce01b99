#pragma once
// The integration settings asset ("IntegrationSettings", content/IntegrationSettings.json):
// the service switches, the account keys and ids, and the ad settings. Every field has the
// default a new asset carries, so an asset may leave out whatever it does not change.
//
// The keys and ids are account values. They stay in the asset: nothing here logs or prints
// them, and the outbox only ever says whether one was given.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Tarvik::Client::Integration::Runtime::Settings {

class IntegrationSettings {
 public:
  std::string googleDocId;
  bool autoRun = true;
  bool enableAnalytics = false;
  bool enableAppMetrica = false;
  std::string appMetricaApiKey;
  std::uint32_t appMetricaSessionTimeoutSec = 300;
  std::string appsFlyerDevKey;
  std::string appsFlyerAppId;
  int appsFlyerSessionTimeoutSec = 300;
  bool enableAds = false;
  std::string maxSdkKey;
  std::string adMobAndroidAppId;
  std::string adMobIosAppId;
  std::string androidInterstitialAdUnitId;
  std::string androidRewardedAdUnitId;
  std::string androidBannerAdUnitId;
  std::string iosInterstitialAdUnitId;
  std::string iosRewardedAdUnitId;
  std::string iosBannerAdUnitId;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string BannerAdUnitId;
  bool loadInterstitialOnStart = true;
  bool loadRewardedOnStart = true;
  bool createBannerOnStart = true;
  bool autoShowBannerOnStart = true;
  float autoShowBannerDelay = 20.0f;
  int interstitialDelayAndroid = 60;
  int firstInterstitialDelayAndroid = 60;
  int interstitialDelayIos = 60;
  int firstInterstitialDelayIos = 60;
  std::string locationUsageDescription = "Used for best downloading ads";

  // We ship on Android; the iOS pair is kept in the asset for the day we do not.
  int interstitialDelay() const { return interstitialDelayAndroid; }
  int firstInterstitialDelay() const { return firstInterstitialDelayAndroid; }
  bool EnableAppsFlyer() const { return _enableAppsFlyer; }

  // Fields missing from `json` keep their defaults. A field of the wrong type throws
  // std::runtime_error naming `source`, the JSON pointer and what was expected. A name this
  // build does not know (a newer asset's field, or a typo) is logged once, by name, and ignored.
  static IntegrationSettings FromJson(const nlohmann::json& json, const std::string& source);
  // The asset's name in the content folder.
  static constexpr const char* ASSET_NAME = "IntegrationSettings";
  // The asset from `contentFolder`, or nothing when there is none; a bad asset throws as
  // FromFile does.
  static std::optional<IntegrationSettings> Load(const std::filesystem::path& contentFolder);
  // Reads `file`, within the size and nesting limits of content files (JsonFile). Everything
  // that fails throws a std::runtime_error that names the file and says what is wrong: a file
  // that cannot be read or is too large, JSON that is not valid or holds a number out of range
  // (saying only where: line and column, never the text), or a bad field (as FromJson).
  static IntegrationSettings FromFile(const std::filesystem::path& file);

 private:
  bool _enableAppsFlyer = false;
};

}  // namespace Tarvik::Client::Integration::Runtime::Settings
