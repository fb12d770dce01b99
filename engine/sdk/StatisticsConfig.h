#pragma once
// The activation record of the statistics client. The API key and the six switches the game
// sets are always present; everything else is optional and, when unset, means the client's
// own default.
#include <optional>
#include <string>

namespace fl::sdk {

struct StatisticsLocation {
  double latitude = 0;
  double longitude = 0;
};

struct StatisticsConfig {
  std::string apiKey;
  std::optional<int> sessionTimeout;
  std::optional<bool> logs;
  std::optional<bool> handleFirstActivationAsUpdate;
  std::optional<bool> statisticsSending;
  std::optional<bool> locationTracking;
  std::optional<std::string> appVersion;
  std::optional<StatisticsLocation> location;
  std::optional<bool> crashReporting;
  std::optional<bool> installedAppCollecting;
  std::optional<std::string> preloadInfoTrackingId;
  std::optional<bool> appForKids;
};

}  // namespace fl::sdk
