#include "integration/runtime/settings/IntegrationSettings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "integration/runtime/settings/IntegrationSettingsMissing.h"
#include "tests/CaseName.h"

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

// The log lines written while alive.
class Warnings {
 public:
  Warnings()
      : token_(
            fl::Log::AddListener([this](const std::string& m, const std::string&, fl::LogType t) {
              if (t == fl::LogType::Warning) lines.push_back(m);
            })) {}
  ~Warnings() { fl::Log::RemoveListener(token_); }
  std::vector<std::string> lines;

 private:
  int token_;
};

TEST(IntegrationSettings, UnknownFieldsAreReportedOnceByNameAndIgnored) {
  // What a newer build's asset may hold: fields of its own, next to the ones we know.
  json newer = DEFAULTS;
  newer["enableAnalytics"] = true;
  newer["appMetricaApiKey"] = "metrica-KEY";
  newer["appLovinSdkKey"] = "lovin-KEY";
  newer["adNetworks"] = json{{"token", "nested-KEY"}};
  Warnings log;
  const auto s = IntegrationSettings::FromJson(newer, "IntegrationSettings.json");
  EXPECT_TRUE(s.enableAnalytics);
  EXPECT_EQ(s.appMetricaApiKey, "metrica-KEY");
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           R"([INTEGRATION] -> IntegrationSettings.json: ignoring the unknown )"
                           R"(field "adNetworks")",
                           R"([INTEGRATION] -> IntegrationSettings.json: ignoring the unknown )"
                           R"(field "appLovinSdkKey")"}));
}

TEST(IntegrationSettings, AMalformedFileSaysWhereTheErrorIsAndNeverWhatItRead) {
  const std::string keys[] = {"K3Y-metrica-9f2c", "K3Y-flyer-77ab"};
  const std::string cases[] = {
      // A string that never ends: the parser would quote the key itself.
      R"({"autoRun": true, "appMetricaApiKey": "K3Y-metrica-9f2c)",
      // A comma forgotten after a key, on the second line.
      "{\"appsFlyerDevKey\": \"K3Y-flyer-77ab\"\n \"autoRun\": true}",
      // A control character inside a key.
      "{\"appMetricaApiKey\": \"K3Y-metrica-9f2c\x01\"}",
      // Rubbish after the object.
      "{\"appsFlyerDevKey\": \"K3Y-flyer-77ab\"}\nK3Y-flyer-77ab",
  };
  const auto file = std::filesystem::temp_directory_path() /
                    ("frostline-settings-" + std::to_string(getpid()) + ".json");
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    std::ofstream(file, std::ios::binary) << text;
    // Where the parser itself says the error is.
    std::string where;
    try {
      const json parsed = json::parse(text);
    } catch (const json::parse_error& e) {
      const std::string what = e.what();
      const auto at = what.find("line ");
      where = what.substr(at, what.find(':', at) - at);
    }
    ASSERT_FALSE(where.empty());
    try {
      IntegrationSettings::FromFile(file);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), file.string() + ": not valid JSON at " + where);
      for (const std::string& key : keys)
        EXPECT_EQ(std::string(e.what()).find(key.substr(0, 4)), std::string::npos);
    }
  }
  std::filesystem::remove(file);
}

struct UnreadableSettings {
  const char* what;
  std::function<void(const std::filesystem::path&)> make;  // makes the settings file
  std::string message;                                     // after the file's name
};
void PrintTo(const UnreadableSettings& c, std::ostream* os) {
  *os << c.what;
}

std::function<void(const std::filesystem::path&)> Text(std::string text) {
  return
      [text](const std::filesystem::path& file) { std::ofstream(file, std::ios::binary) << text; };
}

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i)
    out += s;
  return out;
}

class UnreadableSettingsTest : public ::testing::TestWithParam<UnreadableSettings> {};

TEST_P(UnreadableSettingsTest, NameTheFileAndSayWhatIsWrong) {
  const UnreadableSettings& c = GetParam();
  const auto file = std::filesystem::temp_directory_path() /
                    ("frostline-unreadable-settings-" + std::to_string(getpid()) + ".json");
  std::filesystem::remove_all(file);
  c.make(file);
  try {
    IntegrationSettings::FromFile(file);
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(e.what(), file.string() + c.message);
    EXPECT_EQ(std::string(e.what()).find("2024"), std::string::npos) << "never the file's text";
  }
  std::filesystem::remove_all(file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableSettingsTest,
    ::testing::Values(
        // The number takes columns 32 to 49; the parser stops on its last character.
        UnreadableSettings{"a number past the range of a double",
                           Text("{\"autoRun\": true,\n \"appsFlyerSessionTimeoutSec\": "
                                "20240917133700e999}"),
                           ": at /appsFlyerSessionTimeoutSec: expected a number of magnitude at "
                           "most 1.7e308 (line 2, column 49)"},
        UnreadableSettings{"a number past the range of a float",
                           Text(R"({"autoShowBannerDelay": 2024e300})"),
                           ": at /autoShowBannerDelay: expected a number within a float's range"},
        UnreadableSettings{"arrays nested past the limit",
                           Text(R"({"googleDocId": )" + Repeat("[", 300) + Repeat("]", 300) + "}"),
                           ": at /googleDocId" + Repeat("/0", 255) +
                               ": expected arrays and objects nested at most 256 levels deep"},
        UnreadableSettings{"a file past the size limit",
                           [](const std::filesystem::path& file) {
                             std::ofstream(file, std::ios::binary) << "{}";
                             std::filesystem::resize_file(file, (16 << 20) + 1);
                           },
                           ": at /: expected a file of at most 16 MiB (it has 16777217 bytes)"},
        UnreadableSettings{
            "a folder in the file's place",
            [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
            ": at /: expected a readable file"}),
    frostline::testing::ByWhat());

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
