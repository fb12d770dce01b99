#include "game/flow/FailZone.h"

#include "engine/core/CurrentWorld.h"
#include "engine/physics/Collider.h"
#include "game/flow/LossWatcher.h"
#include "game/flow/SceneController.h"

FL_DEFINE_TYPE(FailZone)

void FailZone::OnTriggerEnter(fl::Collider& other) {
  if (!SceneController::levelActive || other.gameObject().name != "Hand") return;
  if (auto* watcher = fl::FindObjectOfType<LossWatcher>()) watcher->LoseAtFailZone();
}
