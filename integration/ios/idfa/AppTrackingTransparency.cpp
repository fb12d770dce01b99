#include "integration/ios/idfa/AppTrackingTransparency.h"

#include "integration/ios/idfa/AppTrackingTransparencyDummy.h"

namespace Tarvik::Client::Ios::Idfa {

IAppTrackingTransparency& AppTrackingTransparency::appTracking() {
  static const std::unique_ptr<IAppTrackingTransparency> provider =
      ResolveAppTrackingTransparency();
  return *provider;
}

std::unique_ptr<IAppTrackingTransparency>
AppTrackingTransparency::ResolveAppTrackingTransparency() {
  // We build for Android-like platforms only, which have no tracking prompt.
  return std::make_unique<AppTrackingTransparencyDummy>();
}

void AppTrackingTransparency::RequestTrackingAuthorization(TrackingAuthorizationDelegate callback,
                                                           bool forceShow) {
  appTracking().RequestTrackingAuthorization(std::move(callback), forceShow);
}

std::shared_future<TrackingAuthorizationStatus>
AppTrackingTransparency::RequestTrackingAuthorizationAsync(bool forceShow) {
  struct Pending {
    std::promise<TrackingAuthorizationStatus> promise;
    bool completed = false;
  };
  auto pending = std::make_shared<Pending>();
  std::shared_future<TrackingAuthorizationStatus> result = pending->promise.get_future().share();
  appTracking().RequestTrackingAuthorization(
      [pending](TrackingAuthorizationStatus status) {
        if (pending->completed) return;
        pending->completed = true;
        pending->promise.set_value(status);
      },
      forceShow);
  return result;
}

}  // namespace Tarvik::Client::Ios::Idfa
