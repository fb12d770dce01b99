// Gear upgrades: money buys levels of sword, shield, helmet and the number of starting units.
#include <algorithm>
#include <limits>

#include "engine/core/CurrentWorld.h"
#include "game/combat/SoldierController.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"

namespace {
constexpr size_t kUnitsUpgrade = 3;
}  // namespace

int SceneController::UpgradePrice(int level) {
  return int(std::min<long long>(100LL * level + 100, std::numeric_limits<int>::max()));
}

void SceneController::Upgrade(int i) {
  if (SoldierController::inAnim) return;
  if (i < 0 || size_t(i) >= upgradeLevels.size() || size_t(i) >= upgradePrices.size()) return;
  const size_t u = size_t(i);
  if (money < upgradePrices[u]) return;
  if (upgradeLevels[u] >= MaxLevelOf(u)) return;
  money -= upgradePrices[u];
  upgradeLevels[u] += 1;
  SaveData();
  UpgradeUpdateTexts();
  SetGear(true, i);
}

int SceneController::MaxLevelOf(size_t upgrade) const {
  return upgrade < maxLevels.size() ? std::max(maxLevels[upgrade], 0) : kUpgradeCap;
}

void SceneController::UpgradeUpdateTexts() {
  if (upgradePrices.size() < upgradeLevels.size()) upgradePrices.resize(upgradeLevels.size());
  for (size_t i = 0; i < upgradeLevels.size(); ++i) {
    const int l = upgradeLevels[i];
    const std::string label = "LEVEL " + std::to_string(l + 1);
    if (i < upgradeLevelsTexts.size() && upgradeLevelsTexts[i]) upgradeLevelsTexts[i]->text = label;
    if (i < upgradeLevelsTextsShadows.size() && upgradeLevelsTextsShadows[i])
      upgradeLevelsTextsShadows[i]->text = label;
    upgradePrices[i] = UpgradePrice(l);
    if (i < upgradeCostsTexts.size() && upgradeCostsTexts[i]) {
      const bool atMax = l >= MaxLevelOf(i);
      upgradeCostsTexts[i]->text = atMax ? "MAX" : std::to_string(upgradePrices[i]);
    }
  }
}

void SceneController::SetGear(bool withAnim, int animN) {
  if (auto* crowd = fl::FindObjectOfType<PlayerController>(); crowd && !crowd->soldiers.empty()) {
    levelActive = false;
    // The column starts with as many units as the units upgrade says, the leader included.
    const int units = kUnitsUpgrade < upgradeLevels.size() ? upgradeLevels[kUnitsUpgrade] : 0;
    const int n = units - int(crowd->soldiers.size()) + 1;
    for (int k = 0; k < n && crowd->unitPrefab; ++k)
      crowd->AddSoldier(fl::Instantiate(*crowd->unitPrefab));
  }
  for (SoldierController* s : fl::FindObjectsOfType<SoldierController>()) {
    s->swordLvl = upgradeLevels.size() > 0 ? upgradeLevels[0] : 0;
    s->shieldLvl = upgradeLevels.size() > 1 ? upgradeLevels[1] : 0;
    s->headLvl = upgradeLevels.size() > 2 ? upgradeLevels[2] : 0;
    s->UpdateGear(withAnim, animN);
  }
}
