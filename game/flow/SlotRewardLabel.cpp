#include "game/flow/SlotRewardLabel.h"

#include <algorithm>

#include "engine/core/CurrentWorld.h"
#include "engine/ui/Text.h"
#include "game/crowd/PlayerController.h"
#include "game/icecream/IceCreamController.h"

FL_DEFINE_TYPE(SlotRewardLabel)

void SlotRewardLabel::Start() {
  auto* text = gameObject().GetComponentInChildren<fl::Text>();
  fl::Transform* slot = transform().parent();
  auto* crowd = fl::FindObjectOfType<PlayerController>();
  if (!text || !slot || !slot->parent() || !crowd || !crowd->unitPrefab) return;
  const auto* unit = crowd->unitPrefab->GetComponent<IceCreamController>();
  if (!unit || unit->rewards.empty()) return;
  const fl::GameObject& own = slot->gameObject();
  const float z = slot->position().z;
  size_t before = 0;
  for (const fl::Transform* other : slot->parent()->children())
    if (other != slot && other->gameObject().layer == own.layer && other->position().z < z)
      ++before;
  const int reward = unit->rewards[std::min(before, unit->rewards.size() - 1)];
  text->text = "+" + std::to_string(reward) + " $";
}
