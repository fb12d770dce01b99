#include "game/GameProcess.h"

#include "game/combat/Ending.h"
#include "game/combat/SoldierController.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/MoneyCounter.h"
#include "game/flow/SceneController.h"

void ResetGameProcess(const fl::EngineProcessState& engine) {
  fl::ResetEngineProcess(engine);
  SceneController::levelActive = false;
  SceneController::level = 0;
  SceneController::inARowK = 1;
  SceneController::sound = 0;
  SceneController::vibr = 0;
  SceneController::guestProgress.reset();
  PlayerController::movementSpeed = 5;
  Ending::isActive = false;
  SoldierController::inAnim = false;
  MoneyCounter::shownBefore = -1;
}
