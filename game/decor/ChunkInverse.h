#pragma once
// Mirrors a level chunk at random once the levels repeat: past level 10, a chunk is mirrored
// (its x scale negated) with an even chance. It acts as the chunk is created, before any
// start-up handler of the chunk or what is inside it, so the ReScaler and DeleteUnused pieces
// below it already see the mirror when they start up and can undo it for themselves.
#include "engine/core/Behaviour.h"

class ChunkInverse : public fl::Behaviour {
  FL_TYPE(ChunkInverse, fl::Behaviour)
 public:
  // The hand-made run ends at this level; later ones vary.
  static constexpr int kLastPlainLevel = 10;

  void OnCreated() override;

  static void Reflect(fl::TypeBuilder<ChunkInverse>&) {}
};
