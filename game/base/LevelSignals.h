#pragma once
// What the column, the units and the battle tell the level's flow, in one world: they know
// nothing of the scene controller, which listens and does what the level does with each.
#include "engine/core/WorldSystem.h"
#include "game/base/Signal.h"

namespace fl {
class World;
}  // namespace fl

class LevelSignals : public fl::WorldSystem {
 public:
  explicit LevelSignals(fl::World&) {}
  // The world's signals, made on first use.
  static LevelSignals& Of(fl::World& world);

  Signal<> endingBegan;  // the column reached the end of the track
  Signal<> columnDone;   // the column is down to its leader after the end: the level is won
  Signal<> battleBegan;  // the final battle has been activated
  Signal<int> unitSold;  // a seller bought a unit for this price
  Signal<> unitFell;     // a unit fell out of the column through a hole
};
