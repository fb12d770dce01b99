#include "game/decor/ChunkInverse.h"

#include "engine/core/Random.h"
#include "game/base/SceneState.h"

FL_DEFINE_TYPE(ChunkInverse)

void ChunkInverse::OnCreated() {
  // Up to level 10 nothing is drawn from the generator, so those levels replay exactly.
  if (SceneState::level <= kLastPlainLevel) return;
  if (fl::Random::Value() > 0.5f) transform().localScale.x = -transform().localScale.x;
}
