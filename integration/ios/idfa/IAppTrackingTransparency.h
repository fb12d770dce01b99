#pragma once
// A platform's tracking-permission provider.
#include "integration/ios/idfa/TrackingAuthorizationStatus.h"

namespace Tarvik::Client::Ios::Idfa {

class IAppTrackingTransparency {
 public:
  virtual ~IAppTrackingTransparency() = default;
  virtual void RequestTrackingAuthorization(TrackingAuthorizationDelegate callback,
                                            bool forceShow) = 0;
};

}  // namespace Tarvik::Client::Ios::Idfa
