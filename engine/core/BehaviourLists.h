#pragma once
// The scene's behaviours as the frame walks them: every one in the order it was added, apart
// from that the ones whose type has an Update or a LateUpdate, and the ones not started yet.
// Template assets' behaviours are in none.
//
// Removing one leaves a null where it was, so walks under way keep their indexes; Compact closes
// the gaps at the end of the frame. A behaviour added during a walk waits for the next one.
#include <cstddef>
#include <vector>

namespace fl {

class Behaviour;
class World;

class BehaviourLists {
 public:
  void Add(Behaviour& b);
  void Forget(Behaviour& b);
  void Compact();
  void Clear();

  // Start of each one not started yet that is active and enabled, in the order they were added.
  void RunStarts(World& world);
  // Update, LateUpdate of each started one that is active and enabled.
  void RunUpdates(World& world);
  void RunLateUpdates(World& world);
  // OnApplicationPause of each one that is active and enabled.
  void SendApplicationPause(World& world, bool paused);

 private:
  static void Run(World& world, const std::vector<Behaviour*>& list, void (Behaviour::*handler)(),
                  const char* name);
  static void CompactList(std::vector<Behaviour*>& list, size_t Behaviour::*slot);

  std::vector<Behaviour*> all_;
  std::vector<Behaviour*> updates_;
  std::vector<Behaviour*> lateUpdates_;
  std::vector<Behaviour*> pendingStart_;
  bool dirty_ = false;  // a null somewhere
};

}  // namespace fl
