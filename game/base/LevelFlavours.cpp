#include "game/base/LevelFlavours.h"

#include "engine/core/World.h"

LevelFlavours& LevelFlavours::Of(fl::World& world) {
  return world.AddSystem<LevelFlavours>();
}
