#include "integration/runtime/ads/AdsService.h"

namespace Tarvik::Client::Integration::Runtime::Ads {

FL_DEFINE_TYPE(AdsService)

bool AdsService::ShowVideo(bool, Text placement, Level levelInfo, RewardCallback rewardCallback,
                           bool) {
  _placement = placement;
  _levelInfo = levelInfo;
  _rewardCallback = std::move(rewardCallback);
  // No network to wait for: the player gets the reward straight away.
  if (_rewardCallback) _rewardCallback();
  return true;
}

const IAdsService::Predicate& AdsService::NoAdFunc() const {
  // Without a purchase check the player has not bought "no ads".
  static const Predicate noPurchase = [] { return false; };
  return _noAdFunc ? _noAdFunc : noPurchase;
}

const IAdsService::Predicate& AdsService::AdShowFunc() const {
  static const Predicate allowed = [] { return true; };
  return _adShowFunc ? _adShowFunc : allowed;
}

}  // namespace Tarvik::Client::Integration::Runtime::Ads
