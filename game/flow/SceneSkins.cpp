// Skin ownership: which skin is worn.
#include "game/flow/SceneController.h"

void SceneController::EquipedSkin() {
  EquipedSkinNumber = -1;
  const size_t skins = std::min(size_t(std::max(NumberOfSkins, 0)), PurchasedSkins.size());
  for (size_t i = 0; i < skins; ++i)
    if (PurchasedSkins[i] == 1) {
      EquipedSkinNumber = int(i);
      return;
    }
}
