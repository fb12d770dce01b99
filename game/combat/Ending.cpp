#include "game/combat/Ending.h"

#include "engine/core/CurrentWorld.h"
#include "game/base/LevelSignals.h"
#include "game/combat/Battlefield.h"
#include "game/combat/BossController.h"
#include "game/combat/EnemyController.h"

FL_DEFINE_TYPE(Ending)

void Ending::ActivateEnding(fl::World& world) {
  isActive = true;
  Battlefield& field = Battlefield::Of(world);
  if (BossController* boss = field.boss()) {
    boss->Activate();
  } else {
    // Activation may start routines that change the list; walk a copy.
    const std::vector<fl::Ref<EnemyController>> enemies = field.enemies();
    for (const auto& enemy : enemies)
      if (enemy) enemy->Activate();
  }
  LevelSignals::Of(world).battleBegan.Emit();
}
