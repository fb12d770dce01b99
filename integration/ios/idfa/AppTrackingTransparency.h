#pragma once
// The tracking-permission facade. The game does not ask for permission today; this is here so
// a build for a platform with a prompt only needs its provider.
#include <future>
#include <memory>

#include "integration/ios/idfa/IAppTrackingTransparency.h"

namespace Tarvik::Client::Ios::Idfa {

class AppTrackingTransparency {
 public:
  // The platform's provider, chosen on first use.
  static IAppTrackingTransparency& appTracking();

  static void RequestTrackingAuthorization(TrackingAuthorizationDelegate callback, bool forceShow);
  // Completes with the first status the provider reports (later ones are ignored); with the
  // dummy provider it is complete when returned.
  static std::shared_future<TrackingAuthorizationStatus> RequestTrackingAuthorizationAsync(
      bool forceShow);

 private:
  static std::unique_ptr<IAppTrackingTransparency> ResolveAppTrackingTransparency();
};

}  // namespace Tarvik::Client::Ios::Idfa
