#pragma once
// The collision layers the game's code tells apart, by the names content/physics.json gives
// them: the file holds the numbers, the code only names. Some layers have two names because the
// ice-cream units and the soldiers read them differently (a hole is an enemy body to a soldier).
#include <cstdint>

namespace fl {
class LayerMatrix;
}

struct GameLayers {
  // The column and the ice-cream units.
  int unit, unitSurface, sideSurface, scoop, exchangeGate, sellerIntake, dropZone, finishSplash,
      endOfRun, finishSlot, dropBottom, fallen, hazard, reviveBlocker;
  // The soldiers and the battle.
  int swordPickup, shieldPickup, mirrorParent, helmetPickup, bowPickup, enemy, boss, endingZone,
      battleSoldier, bossStrike, dead, weaponAtRest, ground, trap, knockedDown, freeBridgeSlot,
      bridgeZone, lyingSoldier, takenBridgeSlot;

  uint64_t revision = 0;  // of the names they were looked up in; tables built from them cache it

  static constexpr int Mask(int layer) { return int(1u << layer); }

  // Looks every name up; a name the file lacks is a ContentError on physics.json.
  static GameLayers Resolve(const fl::LayerMatrix& names);
  // The layers of the current world's physics, looked up again only when its names change. A
  // world without physics keeps the last ones looked up.
  static const GameLayers& Get();
};
