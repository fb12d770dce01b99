#include "game/combat/Battlefield.h"

#include <algorithm>

#include "engine/core/TypeCast.h"
#include "engine/core/World.h"

#include "game/base/Column.h"
#include "game/base/GameLayers.h"
#include "game/combat/BossController.h"
#include "game/combat/CombatRules.h"
#include "game/combat/Ending.h"
#include "game/combat/EnemyController.h"
#include "game/combat/SoldierController.h"

Battlefield& Battlefield::Of(fl::World& world) {
  return world.AddSystem<Battlefield>();
}

namespace {
template <class T>
void Add(std::vector<fl::Ref<T>>& list, T& x) {
  std::erase_if(list, [](const fl::Ref<T>& r) { return !r; });
  if (std::find(list.begin(), list.end(), &x) == list.end()) list.push_back(&x);
}
template <class T>
void Remove(std::vector<fl::Ref<T>>& list, T& x) {
  std::erase_if(list, [&x](const fl::Ref<T>& r) { return !r || r == &x; });
}
}  // namespace

void Battlefield::Join(Opponent& opponent) {
  if (auto* enemy = fl::TypeCast<EnemyController>(&opponent)) Add(enemies_, *enemy);
  if (auto* boss = fl::TypeCast<BossController>(&opponent)) Add(bosses_, *boss);
}
void Battlefield::Leave(Opponent& opponent) {
  if (auto* enemy = fl::TypeCast<EnemyController>(&opponent)) Remove(enemies_, *enemy);
  if (auto* boss = fl::TypeCast<BossController>(&opponent)) Remove(bosses_, *boss);
}

BossController* Battlefield::boss() const {
  for (const auto& b : bosses_)
    if (b) return b.get();
  return nullptr;
}

bool Battlefield::OpponentStanding() const {
  const GameLayers& layers = GameLayers::Get();
  if (BossController* b = boss(); b && b->gameObject().layer != layers.dead) return true;
  const int skip = GameLayers::Mask(layers.knockedDown) | GameLayers::Mask(layers.dead);
  for (const auto& e : enemies_)
    if (e && e->health > 0 && CombatRules::Choosable(e->gameObject(), skip)) return true;
  return false;
}

bool Battlefield::SoldierLeft(const Column& crowd) {
  for (const auto& s : crowd.battleSoldiers)
    if (s) return true;
  for (const auto& s : crowd.soldiers)
    if (s && s->GetComponent<SoldierController>()) return true;
  return false;
}

bool Battlefield::Undecided(const Column& crowd) const {
  return Ending::isActive && OpponentStanding() && SoldierLeft(crowd);
}
