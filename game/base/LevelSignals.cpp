#include "game/base/LevelSignals.h"

#include "engine/core/World.h"

LevelSignals& LevelSignals::Of(fl::World& world) {
  return world.AddSystem<LevelSignals>();
}
