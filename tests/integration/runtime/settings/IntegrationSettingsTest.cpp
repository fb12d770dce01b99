#include "integration/runtime/settings/IntegrationSettings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "integration/runtime/settings/IntegrationSettingsMissing.h"

namespace Tarvik::Client::Integration::Runtime::Settings {
namespace {

using nlohmann::json;

// Every field as the asset spells it, with the default a new asset carries.
const json DEFAULTS = json::parse(R"({
  "googleDocId": "", "autoRun": true, "enableAnalytics": false, "enableAppMetrica": false,
  "appMetricaApiKey": "", "appMetricaSessionTimeoutSec": 300, "enableAppsFlyer": false,
  "appsFlyerDevKey": "", "appsFlyerAppId": "", "appsFlyerSessionTimeoutSec": 300,
  "enableAds": false, "maxSdkKey": "", "adMobAndroidAppId": "", "adMobIosAppId": "",
  "androidInterstitialAdUnitId": "", "androidRewardedAdUnitId": "", "androidBannerAdUnitId": "",
  "iosInterstitialAdUnitId": "", "iosRewardedAdUnitId": "", "iosBannerAdUnitId": "",
  "InterstitialAdUnitId": "", "RewardedAdUnitId": "", "BannerAdUnitId": "",
  "loadInterstitialOnStart": true, "loadRewardedOnStart": true, "createBannerOnStart": true,
  "autoShowBannerOnStart": true, "autoShowBannerDelay": 20.0, "interstitialDelayAndroid": 60,
  "firstInterstitialDelayAndroid": 60, "interstitialDelayIos": 60, "firstInterstitialDelayIos": 60,
  "locationUsageDescription": "Used for best downloading ads"
})");

json ToJson(const IntegrationSettings& s) {
  return {{"googleDocId", s.googleDocId},
          {"autoRun", s.autoRun},
          {"enableAnalytics", s.enableAnalytics},
          {"enableAppMetrica", s.enableAppMetrica},
          {"appMetricaApiKey", s.appMetricaApiKey},
          {"appMetricaSessionTimeoutSec", s.appMetricaSessionTimeoutSec},
          {"enableAppsFlyer", s.EnableAppsFlyer()},
          {"appsFlyerDevKey", s.appsFlyerDevKey},
          {"appsFlyerAppId", s.appsFlyerAppId},
          {"appsFlyerSessionTimeoutSec", s.appsFlyerSessionTimeoutSec},
          {"enableAds", s.enableAds},
          {"maxSdkKey", s.maxSdkKey},
          {"adMobAndroidAppId", s.adMobAndroidAppId},
          {"adMobIosAppId", s.adMobIosAppId},
          {"androidInterstitialAdUnitId", s.androidInterstitialAdUnitId},
          {"androidRewardedAdUnitId", s.androidRewardedAdUnitId},
          {"androidBannerAdUnitId", s.androidBannerAdUnitId},
          {"iosInterstitialAdUnitId", s.iosInterstitialAdUnitId},
          {"iosRewardedAdUnitId", s.iosRewardedAdUnitId},
          {"iosBannerAdUnitId", s.iosBannerAdUnitId},
          {"InterstitialAdUnitId", s.InterstitialAdUnitId},
          {"RewardedAdUnitId", s.RewardedAdUnitId},
          {"BannerAdUnitId", s.BannerAdUnitId},
          {"loadInterstitialOnStart", s.loadInterstitialOnStart},
          {"loadRewardedOnStart", s.loadRewardedOnStart},
          {"createBannerOnStart", s.createBannerOnStart},
          {"autoShowBannerOnStart", s.autoShowBannerOnStart},
          {"autoShowBannerDelay", s.autoShowBannerDelay},
          {"interstitialDelayAndroid", s.interstitialDelayAndroid},
          {"firstInterstitialDelayAndroid", s.firstInterstitialDelayAndroid},
          {"interstitialDelayIos", s.interstitialDelayIos},
          {"firstInterstitialDelayIos", s.firstInterstitialDelayIos},
          {"locationUsageDescription", s.locationUsageDescription}};
}

TEST(IntegrationSettings, EmptyAssetHasEveryDefault) {
  EXPECT_EQ(ToJson(IntegrationSettings::FromJson(json::object(), "test")), DEFAULTS);
  EXPECT_EQ(ToJson(IntegrationSettings{}), DEFAULTS);
}

TEST(IntegrationSettings, EveryFieldIsRead) {
  // Change each default and expect every change back: a field the loader forgot stays default.
  json changed = DEFAULTS;
  for (auto& [key, value] : changed.items()) {
    if (value.is_boolean())
      value = !value.get<bool>();
    else if (value.is_number_float())
      value = 2.5;
    else if (value.is_number())
      value = value.get<int>() + 7;
    else
      value = key + "-value";
  }
  EXPECT_EQ(ToJson(IntegrationSettings::FromJson(changed, "test")), changed);
}

TEST(IntegrationSettings, GettersReadTheAndroidDelays) {
  auto s = IntegrationSettings::FromJson(json{{"interstitialDelayAndroid", 45},
                                              {"firstInterstitialDelayAndroid", 90},
                                              {"interstitialDelayIos", 1},
                                              {"firstInterstitialDelayIos", 2}},
                                         "test");
  EXPECT_EQ(s.interstitialDelay(), 45);
  EXPECT_EQ(s.firstInterstitialDelay(), 90);
}

TEST(IntegrationSettings, BadFieldsNameTheFileAndPointer) {
  const struct {
    const char* asset;
    const char* message;
  } cases[] = {
      {R"({"autoRun": "yes"})", "IntegrationSettings.json: at /autoRun: expected true or false"},
      {R"({"appMetricaSessionTimeoutSec": -1})",
       "IntegrationSettings.json: at /appMetricaSessionTimeoutSec: expected an unsigned 32-bit "
       "integer"},
      {R"({"appsFlyerSessionTimeoutSec": 1.5})",
       "IntegrationSettings.json: at /appsFlyerSessionTimeoutSec: expected an integer"},
      {R"({"appsFlyerDevKey": 12})",
       "IntegrationSettings.json: at /appsFlyerDevKey: expected a string"},
      {R"({"autorun": true})",
       "IntegrationSettings.json: at /autorun: expected one of the integration settings' fields"},
      {R"([])", "IntegrationSettings.json: at /: expected an object"},
  };
  for (const auto& c : cases) {
    try {
      IntegrationSettings::FromJson(json::parse(c.asset), "IntegrationSettings.json");
      ADD_FAILURE() << "accepted " << c.asset;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(IntegrationSettings, MissingAssetIsNothingAndItsErrorReadsExactly) {
  const auto empty = std::filesystem::temp_directory_path() /
                     ("frostline-no-settings-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  EXPECT_FALSE(IntegrationSettings::Load(empty).has_value());
  EXPECT_STREQ(IntegrationSettingsMissing().what(),
               "Integration Settings not created! Create it in context menu "
               "Quorvel/Integration/Integration Settings and put it to any Resources folder!");
}

TEST(IntegrationSettings, ShippedAssetLoadsWithNoAccountValues) {
  const char* content = std::getenv("FROSTLINE_CONTENT");
  ASSERT_NE(content, nullptr);
  auto settings = IntegrationSettings::Load(content);
  ASSERT_TRUE(settings.has_value());
  EXPECT_TRUE(settings->autoRun);
  // The repository carries no account values; builds for the stores add their own asset.
  EXPECT_EQ(settings->appMetricaApiKey, "");
  EXPECT_EQ(settings->appsFlyerDevKey, "");
  EXPECT_EQ(settings->appsFlyerAppId, "");
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Runtime::Settings
