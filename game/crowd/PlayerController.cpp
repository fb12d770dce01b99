#include "game/crowd/PlayerController.h"

#include <algorithm>

FL_DEFINE_TYPE(PlayerController)

void PlayerController::Reflect(fl::TypeBuilder<PlayerController>& t) {
  t.Field("soldiers", &PlayerController::soldiers)
      .Field("battleSoldiers", &PlayerController::battleSoldiers)
      .Field("startedEnding", &PlayerController::startedEnding)
      .Field("angledCam", &PlayerController::angledCam)
      .Field("unitPrefab", &PlayerController::unitPrefab)
      .Field("endedWith", &PlayerController::endedWith)
      .Field("totalPrice", &PlayerController::totalPrice)
      .Field("reward", &PlayerController::reward)
      .Field("priceText", &PlayerController::priceText);
}

void PlayerController::Start() {
  speed = movementSpeed;
  AddSoldier(fl::GameObject::Find("Hand"));
  AddSoldier(fl::GameObject::Find("FirstUnit"));
}

void PlayerController::AddSoldier(fl::GameObject* s) {
  if (s) soldiers.push_back(s);
}

void PlayerController::RemoveSoldier(fl::GameObject* s, bool) {
  std::erase_if(soldiers, [s](const fl::Ref<fl::GameObject>& r) { return r.get() == s; });
}
