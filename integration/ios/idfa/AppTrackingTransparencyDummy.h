#pragma once
// The provider of platforms without a tracking prompt (ours): answers "not determined" at
// once, before returning.
#include "integration/ios/idfa/IAppTrackingTransparency.h"

namespace Tarvik::Client::Ios::Idfa {

class AppTrackingTransparencyDummy : public IAppTrackingTransparency {
 public:
  void RequestTrackingAuthorization(TrackingAuthorizationDelegate callback, bool) override {
    if (callback) callback(TrackingAuthorizationStatus::NotDetermined);
  }
};

}  // namespace Tarvik::Client::Ios::Idfa
