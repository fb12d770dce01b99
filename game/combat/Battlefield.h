#pragma once
// The two sides of one world's final battle as the battle code needs them: the enemies and the
// boss of the scene, kept as their behaviours come and go, so a target search looks at the
// opponents alone instead of walking every object of the scene (a soldier's gear alone is dozens
// of nodes). The column's battle list is the soldiers' side.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace fl {
class World;
}  // namespace fl

class BossController;
class Column;
class EnemyController;
class Opponent;

class Battlefield : public fl::WorldSystem {
 public:
  explicit Battlefield(fl::World&) {}
  // The world's battlefield, made on first use.
  static Battlefield& Of(fl::World& world);

  // An enemy or the boss, by its kind, as its behaviour is enabled or disabled.
  void Join(Opponent& opponent);
  void Leave(Opponent& opponent);

  // The scene's boss while its behaviour is there (dead or alive), else null.
  BossController* boss() const;
  // In the order they joined; entries may have gone (compare with null).
  const std::vector<fl::Ref<EnemyController>>& enemies() const { return enemies_; }

  // Some opponent can still be fought: the boss while it is not dead, or an enemy a soldier
  // could choose as its target.
  bool OpponentStanding() const;
  // Some soldier can still fight: one in the battle list, or one on its way in the column.
  static bool SoldierLeft(const Column& crowd);
  // The ending has been activated and neither side is beaten yet. Only what is shown asks (the
  // tap prompt): the fight never decides how the level ends.
  bool Undecided(const Column& crowd) const;

 private:
  std::vector<fl::Ref<EnemyController>> enemies_;
  std::vector<fl::Ref<BossController>> bosses_;
};
