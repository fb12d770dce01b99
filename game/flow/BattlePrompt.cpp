#include "game/flow/BattlePrompt.h"

#include "engine/core/World.h"
#include "game/combat/Battlefield.h"
#include "game/combat/Ending.h"
#include "game/crowd/PlayerController.h"

FL_DEFINE_TYPE(BattlePrompt)

void BattlePrompt::Start() {
  PC = fl::FindObjectOfType<PlayerController>();
}

void BattlePrompt::LateUpdate() {
  if (!Ending::isActive || !PC) return;
  if (Battlefield::Of(gameObject().world()).Undecided(*PC)) return;
  for (const auto& p : parts)
    if (p && p->activeSelf()) p->SetActive(false);
}
