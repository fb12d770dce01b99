#include "game/flow/SkinLook.h"

#include <algorithm>

#include "engine/core/CurrentWorld.h"
#include "game/flow/SceneController.h"

FL_DEFINE_TYPE(SkinLook)

void SkinLook::Apply() {
  if (!scene_) scene_ = fl::FindObjectOfType<SceneController>();
  const int skin = scene_ ? std::max(scene_->EquipedSkinNumber, 0) : 0;
  if (skin == shown_) return;
  shown_ = skin;
  if (glove && size_t(skin) < gloveColors.size()) glove->color = gloveColors[size_t(skin)];
  if (cuff && size_t(skin) < cuffColors.size()) cuff->color = cuffColors[size_t(skin)];
}
