#pragma once
// Marks a chunk whose layout is kept as it was made; it does nothing at run time.
#include "engine/core/Behaviour.h"

class ChunkSaver : public fl::Behaviour {
  FL_TYPE(ChunkSaver, fl::Behaviour)
 public:
  static void Reflect(fl::TypeBuilder<ChunkSaver>&) {}
};
