#include "app/ScreenPresser.h"

#include "app/InputRecorder.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/SceneController.h"

namespace {

bool Shown(const fl::Ref<fl::CanvasGroup>& g) {
  return g && g->gameObject().activeInHierarchy() && g->alpha > 0.9f && g->blocksRaycasts;
}

}  // namespace

void ScreenPresser::Act(fl::World& world) {
  if (SceneController::levelActive) {
    if (++runningFrames_ < kPatienceFrames) return;
    runningFrames_ = 0;
    InputRecorder::Click(world, "RestartButton");
    return;
  }
  runningFrames_ = 0;
  SceneController* scene = scene_.Get(world);
  if (!scene) return;
  // Nothing can be pressed through the cover that hides loading and reloading.
  const bool covered = scene->blackout && scene->blackout->gameObject().activeInHierarchy() &&
                       scene->blackout->alpha > 0.1f;
  const char* control = nullptr;
  if (covered)
    control = nullptr;
  else if (Shown(scene->victoryScreen))
    control = victoryControl_;
  else if (Shown(scene->lossScreen))
    control = "LossScreen";
  else if (Shown(scene->startButton))
    control = "StartButton";
  if (!control) {
    waitFrames_ = kReactionFrames;
    return;
  }
  if (--waitFrames_ > 0) return;
  InputRecorder::Click(world, control);
  waitFrames_ = kReactionFrames;
}
