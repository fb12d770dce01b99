#pragma once
// Finds, once a step, every pair of objects in Bullet's world whose bounds overlap and whose
// filters let them meet (PhysicsProxy::Filter::PairsWith), and hands them to the pair list in
// order of their serials.
//
// How: the objects stay in a list sorted by the low end of their bounds along z, the way the
// track runs; a step re-sorts it by insertion (things move little between steps, so that is
// nearly a single pass) and sweeps it once, testing each object against those that start before
// it ends. Static against static never counts, so two statics are passed over at once. The cost
// is a pass over every object plus the pairs found, whatever the broadphase tree looks like,
// and a collider that moves or changes size costs no more than one that stands still.
//
// Bounds are the ones Bullet keeps with each object (widened by its contact threshold, and for a
// dynamic body in a step stretched over where the step is taking it); a trigger riding on a
// dynamic body is stretched the same way here, so that the trigger tests after the step find
// every pair the step's motion brings. Internal.
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PairList.h"

namespace fl {

class PhysicsProxy;

class PairSearch {
 public:
  // An object joined or left Bullet's world (its broadphase handle stands for it meanwhile).
  void Add(btCollisionObject& object);
  void Remove(btCollisionObject& object);
  void Clear() { entries_.clear(); }

  void Run(PairList& pairs, btDispatcher* dispatcher);

  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    btVector3 lo, hi;
    btCollisionObject* object;
    const PhysicsProxy* proxy;
    uint64_t serial;
    bool moves;  // has a body: something that can move
  };
  // The entry's bounds for this step.
  static void Bounds(Entry& e);

  std::vector<Entry> entries_;  // by lo.z as of the last run
  std::vector<PairList::Found> found_;
};

}  // namespace fl
