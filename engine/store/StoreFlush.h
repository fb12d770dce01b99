#pragma once
// Merges a world's saves into one commit per frame. While it lives, the store's Save() only
// queues what changed; the commit happens at the frame's flush point, after the last phase
// (scene load, whose new scene may save during its start-up), and saves made between frames
// (the first scene's start-up) are committed before the next frame's input.
//
// What that guarantees: a save made in frame N is on disk once frame N has ended, so a process
// killed at any moment loses at most the saves of the frame it was in, and never half of one
// (each commit is one transaction). Taking the system away (or the world going) flushes.
#include "engine/core/FramePhases.h"
#include "engine/core/WorldSystem.h"

namespace fl {

class Store;
class World;

class StoreFlush : public WorldSystem {
 public:
  StoreFlush(World& world, Store& store);
  ~StoreFlush() override;

 private:
  Store& store_;
  PhaseHook beforeFrame_;
  PhaseHook afterFrame_;
};

}  // namespace fl
