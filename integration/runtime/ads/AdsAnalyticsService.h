#pragma once
// Hands the ads service's three report events to analytics, for every back-end. This is the
// path by which a real ad network's reports reach the dashboards.
#include <functional>

#include "integration/runtime/ads/IAdsService.h"
#include "integration/runtime/analytics/IAnalyticsService.h"

namespace Tarvik::Client::Integration::Runtime::Ads {

class AdsAnalyticsService {
 public:
  using AnalyticsLookup = std::function<Analytics::IAnalyticsService&()>;

  virtual ~AdsAnalyticsService() = default;
  // Subscribes to `adsService`, after the handlers already there. `analytics` is asked for the
  // analytics service each time a report arrives.
  virtual void Init(IAdsService& adsService, AnalyticsLookup analytics);
};

}  // namespace Tarvik::Client::Integration::Runtime::Ads
