#include "integration/ios/idfa/TrackingAuthorizationStatus.h"

#include <array>
#include <charconv>
#include <utility>

namespace Tarvik::Client::Ios::Idfa {

namespace {
using S = TrackingAuthorizationStatus;
constexpr std::array<std::pair<const char*, S>, 4> NAMES = {{
    {"NotDetermined", S::NotDetermined},
    {"Restricted", S::Restricted},
    {"Denied", S::Denied},
    {"Authorized", S::Authorized},
}};
}  // namespace

std::string ToString(TrackingAuthorizationStatus status) {
  for (const auto& [name, value] : NAMES)
    if (value == status) return name;
  return std::to_string(static_cast<int>(status));
}

std::optional<TrackingAuthorizationStatus> ParseTrackingAuthorizationStatus(
    const std::string& text) {
  for (const auto& [name, value] : NAMES)
    if (text == name) return value;
  int number = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return static_cast<TrackingAuthorizationStatus>(number);
}

}  // namespace Tarvik::Client::Ios::Idfa
