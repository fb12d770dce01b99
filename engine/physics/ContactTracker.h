#pragma once
// Turns what Bullet knows after a step into trigger and collision messages.
//
// Triggers: every broadphase pair with a trigger in it is tested exactly once the step is done
// (from the shapes' geometry, see ShapeOverlap; Bullet's closest points decide what that leaves
// open, remembered per pair for poses that repeat, see TouchMemory), giving the set of
// overlapping collider pairs; the difference to the previous step's set gives enter and exit.
// Reading Bullet's persistent manifolds instead would report exits a step late. A pair counts when
// one side is a trigger and one belongs to a body (kinematic counts), the two belong to different
// bodies and their layers collide.
//
// Collisions: the contacts the solver used in each sub-step, between solid colliders of which
// at least one has a dynamic body; a pair touching now and not in the previous step enters.
//
// A collider that leaves physics (disabled, deactivated, destroyed) is forgotten with all its
// pairs at once: no exit follows. Messages go to the behaviours on the collider's object and on
// its body's object, and before every single call both colliders are checked again, since
// handlers disable and destroy things. Internal.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/TouchMemory.h"

class btCollisionObject;
struct btCollisionObjectWrapper;
class btCollisionWorld;
class btDispatcher;

namespace fl {

class Behaviour;
class Collider;
class ColliderProxy;
class GameObject;
class LayerMatrix;
class World;

class ContactTracker {
 public:
  explicit ContactTracker(const LayerMatrix& layers);

  void BeginStep();
  // After each sub-step.
  void CollectTouches(btDispatcher& dispatcher);
  // After the step, with the broadphase pairs brought up to date.
  void CollectOverlaps(btCollisionWorld& world);
  // Sends what changed since the previous step.
  void Dispatch(World& world);
  // The collider left physics: drop its pairs without a word.
  void Forget(uint64_t serial);
  void Clear();

  // Whether two colliders as placed now produce trigger or collision messages.
  bool TriggerPair(const ColliderProxy& a, const ColliderProxy& b) const;
  bool CollisionPair(const ColliderProxy& a, const ColliderProxy& b) const;

 private:
  struct Pair {
    uint64_t serialA = 0, serialB = 0;  // serialA < serialB
    ObjectId a, b;
    auto operator<=>(const Pair& o) const {
      return serialA != o.serialA ? serialA <=> o.serialA : serialB <=> o.serialB;
    }
    bool operator==(const Pair& o) const { return serialA == o.serialA && serialB == o.serialB; }
  };
  struct Touch {
    Pair pair;
    Vector3 point, normal;  // normal points from b towards a
    float separation;
    Vector3 velocityA, velocityB;
    int subStep;
    size_t order;  // as collected: sorting by pair keeps each pair's contacts in this order
  };
  enum class Kind { Enter, Exit };
  struct Event {
    Kind kind;
    Pair pair;
  };

  static Pair MakePair(const ColliderProxy& a, const ColliderProxy& b);
  // The collider of `serial` behind `id`, if it is still in physics.
  static ColliderProxy* Resolve(ObjectId id, uint64_t serial);
  bool Live(const Pair& p) const;
  // The exact test of one broadphase pair with a trigger in it, collider by collider.
  void TestParts(btCollisionWorld& world, const btCollisionObject& a, const btCollisionObject& b);
  void TestPart(btCollisionWorld& world, const btCollisionObjectWrapper& a,
                const btCollisionObjectWrapper& b);
  void DispatchTriggers(World& world);
  void DispatchCollisions(World& world);
  // Appends an event for every pair of `from` that `minus` lacks (both sorted).
  void Difference(const std::vector<Pair>& from, const std::vector<Pair>& minus, Kind kind);
  void CollectReceivers(const ColliderProxy& self);
  void SendTrigger(World& world, const Pair& pair, Kind kind, bool toA);
  void SendCollision(World& world, const Pair& pair, size_t first, size_t last, bool toA);

  const LayerMatrix& layers_;
  std::vector<Pair> overlaps_, nextOverlaps_;
  std::vector<Pair> touching_, nextTouching_;
  std::vector<Touch> touches_;
  std::vector<Event> events_;
  std::vector<ObjectId> receivers_;
  Collision collision_;
  TouchMemory touchMemory_;  // Bullet's answers for the pairs the geometry leaves open
  int subStep_ = 0;
  bool pending_ = false;
};

}  // namespace fl
