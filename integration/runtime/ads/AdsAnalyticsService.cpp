#include "integration/runtime/ads/AdsAnalyticsService.h"

#include "integration/runtime/ads/Multicast.h"

namespace Tarvik::Client::Integration::Runtime::Ads {

using Analytics::AnalyticType;

void AdsAnalyticsService::Init(IAdsService& adsService, AnalyticsLookup analytics) {
  adsService.SetOnVideoAdsWatch(Combine(
      adsService.OnVideoAdsWatch(),
      IAdsService::WatchEvent([analytics](const std::string& adType, const std::string& placement,
                                          const std::string& result,
                                          const std::optional<Analytics::LevelInfo>& levelInfo,
                                          int priority) {
        analytics().VideoAdsWatch(adType, placement, result, levelInfo, priority,
                                  AnalyticType::All);
      })));
  adsService.SetOnVideoAdsStarted(Combine(
      adsService.OnVideoAdsStarted(),
      IAdsService::ReportEvent([analytics](const std::string& adType, const std::string& placement,
                                           const std::string& result) {
        analytics().VideoAdsStarted(adType, placement, result, AnalyticType::All);
      })));
  adsService.SetOnVideoAdsAvailable(Combine(
      adsService.OnVideoAdsAvailable(),
      IAdsService::ReportEvent([analytics](const std::string& adType, const std::string& placement,
                                           const std::string& result) {
        analytics().VideoAdsAvailable(adType, placement, result, AnalyticType::All);
      })));
}

}  // namespace Tarvik::Client::Integration::Runtime::Ads
