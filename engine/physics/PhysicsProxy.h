#pragma once
// What physics keeps beside each object it hands to Bullet: a body (one Bullet rigid body with a
// compound of its solid colliders) or a standalone collider (a static collider, or a trigger
// that moves with a body). Bullet objects point back here through their user pointer.
// Internal to the physics library.
#include <cstdint>

class btCollisionObject;

namespace fl {

class BodyProxy;
class ColliderProxy;
class PhysicsWorld;

class PhysicsProxy {
 public:
  enum class Kind { Collider, Body };

  // What broadphase pair filtering reads; kept current by every sync.
  struct Filter {
    const BodyProxy* body = nullptr;  // the body it moves with; null for a static collider
    bool trigger = false;
    bool dynamic = false;
    uint32_t layers = 0;  // a bit per layer of the colliders inside
    uint32_t meets = 0;   // the layers those colliders collide with
    bool operator==(const Filter&) const = default;
    // Whether Bullet should track the pair at all. Permissive for bodies made of several
    // layers; the exact per-collider checks come later.
    bool PairsWith(const Filter& other) const;
  };

  PhysicsProxy(Kind kind, PhysicsWorld& world, uint64_t serial)
      : kind(kind), world(&world), serial(serial) {}
  virtual ~PhysicsProxy() = default;
  PhysicsProxy(const PhysicsProxy&) = delete;
  PhysicsProxy& operator=(const PhysicsProxy&) = delete;

  const Kind kind;
  PhysicsWorld* const world;
  // Unique for this registration, and in the order of registration: pairs are visited by it,
  // and contacts remember it, so a collider switched off and on again in one frame starts over
  // instead of picking up its old overlaps.
  const uint64_t serial;
  Filter filter;

  // Null for Bullet objects that are not ours (a query's probe).
  static PhysicsProxy* Of(const btCollisionObject* object);
};

// The collider behind a contact or ray hit on `object`; `index` is the child of a body's
// compound shape as Bullet reports it.
ColliderProxy* ColliderAt(const btCollisionObject* object, int index);

}  // namespace fl
