#pragma once
// Receives the platform prompt's answer (as the status's name) on a scene object made for the
// purpose, hands it to the callback and removes that object.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "integration/ios/idfa/TrackingAuthorizationStatus.h"

namespace Tarvik::Client::Ios::Idfa {

class AppTrackingTransparencyBehaviour : public fl::Behaviour {
  FL_TYPE(AppTrackingTransparencyBehaviour, fl::Behaviour)
 public:
  void SetCallback(TrackingAuthorizationDelegate callback) { _callback = std::move(callback); }
  // Throws std::invalid_argument naming "status" (absent), "_callback" (none set) or the text
  // that names no status; then nothing is called and the object stays.
  void OnTrackingAuthorizationStatusReceived(const std::optional<std::string>& status);

 private:
  TrackingAuthorizationDelegate _callback;
};

}  // namespace Tarvik::Client::Ios::Idfa
