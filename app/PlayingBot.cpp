#include "app/PlayingBot.h"

#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"

namespace {
constexpr int kTapHoldFrames = 4;  // a tap's finger stays down
}

bool PlayingBot::StartScreenUp(const SceneController& scene) {
  const bool covered = scene.blackout && scene.blackout->gameObject().activeInHierarchy() &&
                       scene.blackout->alpha > 0.1f;
  return !covered && scene.startButton && scene.startButton->gameObject().activeInHierarchy() &&
         scene.startButton->alpha > 0.9f && scene.startButton->blocksRaycasts;
}

void PlayingBot::Act(fl::World& world) {
  SceneController* scene = scene_.Get(world);
  PlayerController* crowd = crowd_.Get(world);
  if (!scene || !crowd) return;

  if (!SceneController::levelActive) {
    finger_.NewLevel();
    BetweenLevels();
    // Money is spent on the start screen, before the start is pressed.
    if (StartScreenUp(*scene) && shopper_.Act(world, *scene)) return;
    screens_.Act(world);
    return;
  }
  screens_.Act(world);  // gives up on a level that never ends
  if (!crowd->battleSoldiers.empty()) {
    tapper_.Act(finger_, kTapHoldFrames, [this] { return TapWait(); });
    return;
  }
  if (crowd->soldiers.empty() || !crowd->soldiers[0]) return;
  Steer(world, *crowd);
}
