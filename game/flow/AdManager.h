#pragma once
// The game's side of the ads service: asks for interstitials, rewarded videos and the banner,
// and turns a granted reward into the scene controller's revive or level skip. When no video
// is ready the request is simply dropped; nothing is retried.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "integration/runtime/analytics/LevelInfo.h"

class AdManager : public fl::Behaviour {
  FL_TYPE(AdManager, fl::Behaviour)
 public:
  using LevelInfo = Tarvik::Client::Integration::Runtime::Analytics::LevelInfo;

  void ShowInter(const std::string& place, const std::optional<LevelInfo>& li);
  bool IsRewardedReady();
  // Rewarded video whose reward revives the player.
  void ShowRewarded(const std::string& place, const std::optional<LevelInfo>& li);
  // Rewarded video whose reward skips the level.
  void ShowRewardedSkip(const std::string& place, const std::optional<LevelInfo>& li);

  // The banner comes up a few seconds in, once the level is on screen.
  fl::Routine DelayedShowBnner();
  fl::Routine delayedShowDebugger();

 private:
  void ReviveCallback();
  void SkipCallback();
};
