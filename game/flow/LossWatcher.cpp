#include "game/flow/LossWatcher.h"

#include <algorithm>

#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"

FL_DEFINE_TYPE(LossWatcher)

namespace {
// The entries still there, the leader included.
size_t Alive(const PlayerController& crowd) {
  return size_t(std::count_if(crowd.soldiers.begin(), crowd.soldiers.end(),
                              [](const fl::Ref<fl::GameObject>& s) { return bool(s); }));
}
}  // namespace

void LossWatcher::Update() {
  if (fired_) return;
  if (!crowd_) crowd_ = fl::FindObjectOfType<PlayerController>();
  const PlayerController* crowd = crowd_.get();
  // Only a running level before the end line (after it, an empty column is the victory), and
  // only units lost: a column that sold its last unit runs on for the money.
  if (!crowd || !SceneController::levelActive || crowd->startedEnding || Alive(*crowd) > 1 ||
      !crowd->lastLeftLost()) {
    emptyFor_ = 0;
    return;
  }
  emptyFor_ += fl::Time::deltaTime;
  if (emptyFor_ >= grace) Lose();
}

void LossWatcher::Lose() {
  Fire(onLoss);
}

void LossWatcher::LoseAtFailZone() {
  Fire(onFailZone.empty() ? onLoss : onFailZone);
}

void LossWatcher::Fire(const std::vector<fl::PersistentCall>& calls) {
  if (fired_ || !SceneController::levelActive) return;
  fired_ = true;
  fl::InvokeAll(calls);
}
