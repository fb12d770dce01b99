#pragma once
// The colours scoops and soft serve take, one per level in turn, as the scene controller's
// content gives them: machines tint their particles with the flavour of the level they run in.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"

namespace fl {
class World;
}  // namespace fl

class LevelFlavours : public fl::WorldSystem {
 public:
  explicit LevelFlavours(fl::World&) {}
  static LevelFlavours& Of(fl::World& world);

  std::vector<fl::Color> scoops;
  std::vector<fl::Color> softServes;

  // The colour of level `level` in `table`, taking turns through it; none for an empty table.
  static const fl::Color* Pick(const std::vector<fl::Color>& table, int level) {
    if (table.empty()) return nullptr;
    const int size = int(table.size());
    return &table[size_t(((level % size) + size) % size)];
  }
};
