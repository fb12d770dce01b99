#include "integration/ios/idfa/AppTrackingTransparencyBehaviour.h"

#include <stdexcept>

#include "engine/core/CurrentWorld.h"
#include "engine/core/GameObject.h"

namespace Tarvik::Client::Ios::Idfa {

FL_DEFINE_TYPE(AppTrackingTransparencyBehaviour)

void AppTrackingTransparencyBehaviour::OnTrackingAuthorizationStatusReceived(
    const std::optional<std::string>& status) {
  if (!status) throw std::invalid_argument("missing argument: status");
  if (!_callback) throw std::invalid_argument("missing argument: _callback");
  const auto parsed = ParseTrackingAuthorizationStatus(*status);
  if (!parsed)
    throw std::invalid_argument("\"" + *status + "\" is not a TrackingAuthorizationStatus");
  _callback(*parsed);
  fl::Destroy(&gameObject());
}

}  // namespace Tarvik::Client::Ios::Idfa
