#include "game/combat/Ending.h"
#include "game/combat/SoldierController.h"
#include "game/flow/SceneController.h"

FL_DEFINE_TYPE(SoldierController)
FL_DEFINE_TYPE(Ending)

void SoldierController::UpdateGear(bool, int) {}

void Ending::ActivateEnding() {
  isActive = true;
  if (auto* sc = fl::FindObjectOfType<SceneController>()) sc->TapTap();
}
