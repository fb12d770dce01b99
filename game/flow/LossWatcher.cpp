#include "game/flow/LossWatcher.h"

#include <algorithm>

#include "engine/core/CurrentWorld.h"
#include "engine/time/Time.h"
#include "game/base/LevelSignals.h"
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

void LossWatcher::Awake() {
  // The unit falls after it has left the column: if none is left behind it, the hole emptied
  // the column, until a unit joins again.
  unitFell_ = LevelSignals::Of(gameObject().world()).unitFell.Connect([this] {
    const PlayerController* crowd = Crowd();
    emptiedIntoHole_ = crowd && Alive(*crowd) <= 1;
  });
}

PlayerController* LossWatcher::Crowd() {
  if (!crowd_) crowd_ = fl::FindObjectOfType<PlayerController>();
  return crowd_.get();
}

void LossWatcher::Update() {
  if (fired_) return;
  const PlayerController* crowd = Crowd();
  // Only a running level before the end line (after it, an empty column is the victory), and
  // only units lost: a column that sold its last unit runs on for the money.
  if (!crowd || !SceneController::levelActive || crowd->startedEnding || Alive(*crowd) > 1 ||
      !crowd->lastLeftLost()) {
    emptyFor_ = 0;
    emptiedIntoHole_ = false;
    return;
  }
  emptyFor_ += fl::Time::deltaTime;
  if (emptyFor_ < grace) return;
  if (emptiedIntoHole_)
    LoseIntoHole();
  else
    Lose();
}

void LossWatcher::Lose() {
  Fire(onLoss);
}

void LossWatcher::LoseIntoHole() {
  FireOrLose(onHole);
}

void LossWatcher::LoseAtFailZone() {
  FireOrLose(onFailZone);
}

void LossWatcher::FireOrLose(const std::vector<fl::PersistentCall>& calls) {
  Fire(calls.empty() ? onLoss : calls);
}

void LossWatcher::Fire(const std::vector<fl::PersistentCall>& calls) {
  if (fired_ || !SceneController::levelActive) return;
  fired_ = true;
  fl::InvokeAll(calls);
}
