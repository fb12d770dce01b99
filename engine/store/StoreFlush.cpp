#include "engine/store/StoreFlush.h"

#include "engine/core/World.h"
#include "engine/store/Store.h"

namespace fl {

StoreFlush::StoreFlush(World& world, Store& store) : store_(store) {
  store_.MergeCommits(true);
  // First of all in the frame, and last of all: nothing the game does comes before or after.
  beforeFrame_ =
      world.phases().Add(Phase::Input, PhaseOrder::kFirst, [this] { store_.FlushWhenDue(); });
  afterFrame_ =
      world.phases().Add(Phase::SceneLoad, PhaseOrder::kLast, [this] { store_.FlushWhenDue(); });
}

StoreFlush::~StoreFlush() {
  store_.MergeCommits(false);
}

}  // namespace fl
