#pragma once
// The answer of the platform's tracking-permission prompt, and the callback that receives it.
#include <functional>
#include <optional>
#include <string>

namespace Tarvik::Client::Ios::Idfa {

enum class TrackingAuthorizationStatus {
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  Authorized = 3,
};

using TrackingAuthorizationDelegate = std::function<void(TrackingAuthorizationStatus)>;

std::string ToString(TrackingAuthorizationStatus status);
// By the exact, case-sensitive name or the decimal number of a value; nothing otherwise.
std::optional<TrackingAuthorizationStatus> ParseTrackingAuthorizationStatus(
    const std::string& text);

}  // namespace Tarvik::Client::Ios::Idfa
