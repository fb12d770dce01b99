#pragma once
// Remembers Bullet's closest-points answer for each trigger pair, with everything that answer
// depends on, so a pair asked again in exactly the same pose gets the same answer without
// running GJK again. A trigger resting still on another asks the same question every frame.
//
// The answer depends on both shapes' numbers, both world poses, which side is which and, through
// the contact breaking threshold Bullet gives the pair's manifold, on the whole shape of each
// part's collision object: for a body's part that is the body's compound, whose bounds grow and
// shrink with the other parts. All of it is compared bit for bit. The dispatcher settings are
// the physics world's own and never change. An entry lives as long as its pair keeps asking:
// a pair not asked in a step is dropped. Internal.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/ShapeKey.h"

class btDispatcher;
struct btCollisionObjectWrapper;
struct btDispatcherInfo;

namespace fl {

class TouchMemory {
 public:
  // One side of a pair: the collider's registration, its shape's numbers and Bullet's view of it.
  struct Part {
    uint64_t serial;
    const ShapeKey& shape;
    const btCollisionObjectWrapper& wrapper;
  };

  TouchMemory();

  // Whether the two touch, as ClosestPointsTouch would say.
  bool Touch(btDispatcher& dispatcher, const btDispatcherInfo& info, const Part& a, const Part& b);
  // Keeps what this step asked and forgets the rest.
  void EndStep();
  void Forget(uint64_t serial);
  void Clear();

  // How often Bullet itself was asked, and how many answers are kept.
  uint64_t asks() const { return asks_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Side {
    uint64_t serial = 0;
    int child = -1;
    // Everything else Bullet reads, as bits: shape kind and axis, shape size, pose basis and
    // origin, and the breaking threshold of the object's whole shape.
    uint32_t shape = 0;
    std::array<uint32_t, 3 + 12 + 1> numbers{};
  };
  struct Entry {
    Side a, b;
    bool touching = false;
  };

  static Side SideOf(const Part& p);
  // Which pair an entry is for; the rest is what it was asked with.
  static bool Before(const Entry& x, const Entry& y);
  static bool SamePair(const Entry& x, const Entry& y);
  static bool SameInputs(const Entry& x, const Entry& y);

  std::vector<Entry> entries_;  // sorted by pair, from the previous step
  std::vector<Entry> next_;     // as asked in this step
  uint64_t asks_ = 0;
};

}  // namespace fl
