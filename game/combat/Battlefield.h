#pragma once
// The two sides of one world's final battle as the battle code needs them: the enemies and the
// boss of the scene, kept as their behaviours come and go, so a target search looks at the
// opponents alone instead of walking every object of the scene (a soldier's gear alone is dozens
// of nodes). The column's battle list is the soldiers' side.
#include <vector>

#include "engine/core/World.h"

class BossController;
class EnemyController;

class Battlefield : public fl::WorldSystem {
 public:
  explicit Battlefield(fl::World&) {}
  // The world's battlefield, made on first use.
  static Battlefield& Of(fl::World& world) { return world.AddSystem<Battlefield>(); }

  void Join(EnemyController& enemy);
  void Leave(EnemyController& enemy);
  void Join(BossController& boss);
  void Leave(BossController& boss);

  // The scene's boss while its behaviour is there (dead or alive), else null.
  BossController* boss() const;
  // In the order they joined; entries may have gone (compare with null).
  const std::vector<fl::Ref<EnemyController>>& enemies() const { return enemies_; }

 private:
  std::vector<fl::Ref<EnemyController>> enemies_;
  std::vector<fl::Ref<BossController>> bosses_;
};
