#include "game/combat/Battlefield.h"

#include <algorithm>

#include "game/combat/BossController.h"
#include "game/combat/EnemyController.h"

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

void Battlefield::Join(EnemyController& enemy) {
  Add(enemies_, enemy);
}
void Battlefield::Leave(EnemyController& enemy) {
  Remove(enemies_, enemy);
}
void Battlefield::Join(BossController& boss) {
  Add(bosses_, boss);
}
void Battlefield::Leave(BossController& boss) {
  Remove(bosses_, boss);
}

BossController* Battlefield::boss() const {
  for (const auto& b : bosses_)
    if (b) return b.get();
  return nullptr;
}
