#include "integration/runtime/settings/IntegrationSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"

namespace Tarvik::Client::Integration::Runtime::Settings {

namespace {

using Json = nlohmann::json;
using Reader = std::function<void(IntegrationSettings&, const Json&, const std::string& where)>;

[[noreturn]] void Fail(const std::string& where, const std::string& expected) {
  throw std::runtime_error(where + ": expected " + expected);
}

Reader Text(std::string IntegrationSettings::*field) {
  return [field](IntegrationSettings& s, const Json& v, const std::string& where) {
    // An unset text in the asset may be written as null.
    if (v.is_null()) {
      s.*field = {};
    } else if (v.is_string()) {
      s.*field = v.get<std::string>();
    } else {
      Fail(where, "a string");
    }
  };
}

Reader Switch(bool IntegrationSettings::*field) {
  return [field](IntegrationSettings& s, const Json& v, const std::string& where) {
    if (!v.is_boolean()) Fail(where, "true or false");
    s.*field = v.get<bool>();
  };
}

Reader Whole(int IntegrationSettings::*field) {
  return [field](IntegrationSettings& s, const Json& v, const std::string& where) {
    if (!v.is_number_integer()) Fail(where, "an integer");
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      Fail(where, "a 32-bit integer");
    s.*field = static_cast<int>(n);
  };
}

Reader Unsigned(std::uint32_t IntegrationSettings::*field) {
  return [field](IntegrationSettings& s, const Json& v, const std::string& where) {
    if (!v.is_number_integer()) Fail(where, "an unsigned integer");
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()
                               : v.get<std::int64_t>() < 0)
      Fail(where, "an unsigned 32-bit integer");
    s.*field = v.get<std::uint32_t>();
  };
}

Reader Number(float IntegrationSettings::*field) {
  return [field](IntegrationSettings& s, const Json& v, const std::string& where) {
    if (!v.is_number()) Fail(where, "a number");
    // A larger double would not become infinity but undefined behaviour.
    if (!(std::abs(v.get<double>()) <= double(std::numeric_limits<float>::max())))
      Fail(where, "a number within a float's range");
    s.*field = v.get<float>();
  };
}

// "line L, column C" of the character at 1-based byte `byte` (one past the end for an
// unexpected end), counted the way the JSON parser counts them.
std::string Position(const std::string& text, std::size_t byte) {
  const std::size_t read = std::min(byte, text.size());
  const std::size_t newlines = std::size_t(std::count(text.begin(), text.begin() + read, '\n'));
  const std::size_t lastNewline = text.rfind('\n', read == 0 ? 0 : read - 1);
  const std::size_t lineStart = read == 0 || lastNewline == std::string::npos ? 0 : lastNewline + 1;
  return "line " + std::to_string(newlines + 1) + ", column " + std::to_string(byte - lineStart);
}

}  // namespace

IntegrationSettings IntegrationSettings::FromJson(const Json& json, const std::string& source) {
  using S = IntegrationSettings;
  // One line per field of the asset, in the asset's order.
  static const std::vector<std::pair<std::string, Reader>> fields = {
      {"googleDocId", Text(&S::googleDocId)},
      {"autoRun", Switch(&S::autoRun)},
      {"enableAnalytics", Switch(&S::enableAnalytics)},
      {"enableAppMetrica", Switch(&S::enableAppMetrica)},
      {"appMetricaApiKey", Text(&S::appMetricaApiKey)},
      {"appMetricaSessionTimeoutSec", Unsigned(&S::appMetricaSessionTimeoutSec)},
      {"enableAppsFlyer", Switch(&S::_enableAppsFlyer)},
      {"appsFlyerDevKey", Text(&S::appsFlyerDevKey)},
      {"appsFlyerAppId", Text(&S::appsFlyerAppId)},
      {"appsFlyerSessionTimeoutSec", Whole(&S::appsFlyerSessionTimeoutSec)},
      {"enableAds", Switch(&S::enableAds)},
      {"maxSdkKey", Text(&S::maxSdkKey)},
      {"adMobAndroidAppId", Text(&S::adMobAndroidAppId)},
      {"adMobIosAppId", Text(&S::adMobIosAppId)},
      {"androidInterstitialAdUnitId", Text(&S::androidInterstitialAdUnitId)},
      {"androidRewardedAdUnitId", Text(&S::androidRewardedAdUnitId)},
      {"androidBannerAdUnitId", Text(&S::androidBannerAdUnitId)},
      {"iosInterstitialAdUnitId", Text(&S::iosInterstitialAdUnitId)},
      {"iosRewardedAdUnitId", Text(&S::iosRewardedAdUnitId)},
      {"iosBannerAdUnitId", Text(&S::iosBannerAdUnitId)},
      {"InterstitialAdUnitId", Text(&S::InterstitialAdUnitId)},
      {"RewardedAdUnitId", Text(&S::RewardedAdUnitId)},
      {"BannerAdUnitId", Text(&S::BannerAdUnitId)},
      {"loadInterstitialOnStart", Switch(&S::loadInterstitialOnStart)},
      {"loadRewardedOnStart", Switch(&S::loadRewardedOnStart)},
      {"createBannerOnStart", Switch(&S::createBannerOnStart)},
      {"autoShowBannerOnStart", Switch(&S::autoShowBannerOnStart)},
      {"autoShowBannerDelay", Number(&S::autoShowBannerDelay)},
      {"interstitialDelayAndroid", Whole(&S::interstitialDelayAndroid)},
      {"firstInterstitialDelayAndroid", Whole(&S::firstInterstitialDelayAndroid)},
      {"interstitialDelayIos", Whole(&S::interstitialDelayIos)},
      {"firstInterstitialDelayIos", Whole(&S::firstInterstitialDelayIos)},
      {"locationUsageDescription", Text(&S::locationUsageDescription)},
  };
  if (!json.is_object()) Fail(source + ": at /", "an object");
  IntegrationSettings settings;
  for (const auto& [key, value] : json.items()) {
    const std::string where = source + ": at /" + key;
    auto field = std::find_if(fields.begin(), fields.end(),
                              [&key = key](const auto& f) { return f.first == key; });
    // A newer asset may carry fields this build does not know yet; they must not switch the
    // services off. Its value is not ours to print: it may well be another account key.
    if (field == fields.end()) {
      fl::Log::Warning("[INTEGRATION] -> " + source + ": ignoring the unknown field \"" + key +
                       "\"");
      continue;
    }
    field->second(settings, value, where);
  }
  return settings;
}

IntegrationSettings IntegrationSettings::FromFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  // Read as content files are, within their size limit; what fails names the file.
  const std::string text = fl::JsonFile::ReadText(file, name);
  Json json;
  if (auto problem = fl::JsonFile::TryParse(text, json)) {
    // The parser's own words quote the text it read last, which may be an account key: say only
    // where the error is and of what kind.
    switch (problem->kind) {
      case fl::JsonFile::Problem::Kind::kSyntax:
        throw std::runtime_error(name + ": not valid JSON at " + Position(text, problem->byte));
      case fl::JsonFile::Problem::Kind::kNumberRange:
        throw fl::ContentError(
            name, problem->pointer,
            "a number of magnitude at most 1.7e308 (" + Position(text, problem->byte) + ")");
      case fl::JsonFile::Problem::Kind::kTooDeep:
        throw fl::ContentError(name, problem->pointer, problem->expected);
    }
  }
  return FromJson(json, name);
}

std::optional<IntegrationSettings> IntegrationSettings::Load(
    const std::filesystem::path& contentFolder) {
  const std::filesystem::path file = contentFolder / (std::string(ASSET_NAME) + ".json");
  if (!std::filesystem::is_regular_file(file)) return std::nullopt;
  return FromFile(file);
}

}  // namespace Tarvik::Client::Integration::Runtime::Settings
