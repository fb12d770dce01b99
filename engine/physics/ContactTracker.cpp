/*
 * Gathers contacts and trigger overlaps while physics steps, then turns the differences from the
 * previous step into calls on behaviours. A step runs as BeginStep, CollectTouches after each
 * sub-step, CollectOverlaps, then Dispatch, which sends trigger messages before collision
 * messages. Pairs are keyed by registration serials in ascending order, and the sets are sorted so
 * that old and new can be compared in one pass. Pairs hold ids and serials rather than pointers
 * and are resolved again before use, because a handler can take colliders out of physics in the
 * middle of a dispatch.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/World.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeOverlap.h"

namespace fl {

namespace {
// Bullet keeps contacts up to 2 cm before the shapes meet. A collision starts when they are
// within a millimetre; resting bodies hover around zero, a hair either side.
constexpr float kTouching = 1e-3f;

// A dynamic body's current velocity already contains the solver's response to the contact, so
// stepVelocity is read instead. A collider without a body counts as standing still.
Vector3 VelocityOf(const ColliderProxy& c) {
  if (!c.body) return Vector3(0);
  return bullet::FromBt(c.body->kinematic() ? c.body->body->getLinearVelocity()
                                            : c.body->stepVelocity);
}
}  // namespace

ContactTracker::ContactTracker(const LayerMatrix& layers) : layers_(layers) {}

bool ContactTracker::TriggerPair(const ColliderProxy& a, const ColliderProxy& b) const {
  return (a.trigger || b.trigger) && (a.body || b.body) && a.body != b.body &&
         layers_.Collides(a.layer, b.layer);
}

bool ContactTracker::CollisionPair(const ColliderProxy& a, const ColliderProxy& b) const {
  const bool moving = (a.body && !a.body->kinematic()) || (b.body && !b.body->kinematic());
  return !a.trigger && !b.trigger && moving && a.body != b.body &&
         layers_.Collides(a.layer, b.layer);
}

// Bullet may report the same two colliders either way round; ordering by serial gives them one
// key. Serials 9 and 4 become {4, 9} in both cases.
ContactTracker::Pair ContactTracker::MakePair(const ColliderProxy& a, const ColliderProxy& b) {
  if (a.serial < b.serial) return {a.serial, b.serial, a.owner->id(), b.owner->id()};
  return {b.serial, a.serial, b.owner->id(), a.owner->id()};
}

ColliderProxy* ContactTracker::Resolve(ObjectId id, uint64_t serial) {
  auto* c = static_cast<Collider*>(Object::Resolve(id));
  ColliderProxy* proxy = c ? c->proxy() : nullptr;
  // The id alone is not enough: a collider switched off and on again keeps its id but has a new
  // serial, and must not match pairs from before.
  return proxy && proxy->serial == serial ? proxy : nullptr;
}

bool ContactTracker::Live(const Pair& p) const {
  return Resolve(p.a, p.serialA) && Resolve(p.b, p.serialB);
}

// Drops only the contacts of the last step. overlaps_ and touching_ stay, since the next Dispatch
// compares against them.
void ContactTracker::BeginStep() {
  touches_.clear();
  subStep_ = 0;
}

void ContactTracker::CollectTouches(btDispatcher& dispatcher) {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    for (int k = 0; k < m.getNumContacts(); ++k) {
      const btManifoldPoint& point = m.getContactPoint(k);
      // A point 5 mm apart is skipped, one 0.5 mm apart or overlapping is kept.
      if (point.getDistance() > kTouching) continue;
      const ColliderProxy* a = ColliderAt(m.getBody0(), point.m_index0);
      const ColliderProxy* b = ColliderAt(m.getBody1(), point.m_index1);
      if (!a || !b || !CollisionPair(*a, *b)) continue;
      // Must agree with the order MakePair chooses. If body 0's collider has serial 9 and body 1's
      // has 4, serial 4 becomes side A, so the normal is turned round and the velocities change
      // places.
      const bool swap = b->serial < a->serial;
      const Vector3 normal = bullet::FromBt(point.m_normalWorldOnB);  // from body 1 to body 0
      const Vector3 va = VelocityOf(*a), vb = VelocityOf(*b);
      Touch t;
      t.pair = MakePair(*a, *b);
      t.point = bullet::FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      t.normal = swap ? -normal : normal;
      t.separation = point.getDistance();
      t.velocityA = swap ? vb : va;
      t.velocityB = swap ? va : vb;
      t.subStep = subStep_;
      t.order = touches_.size();
      touches_.push_back(t);
    }
  }
  ++subStep_;
  // Set even when nothing touched: Dispatch then empties touching_, and a later contact of the
  // same pair enters again.
  pending_ = true;
}

void ContactTracker::CollectOverlaps(btCollisionWorld& world) {
  nextOverlaps_.clear();
  btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    const PhysicsProxy* pa = PhysicsProxy::Of(a);
    const PhysicsProxy* pb = PhysicsProxy::Of(b);
    if (!pa || !pb || (!pa->filter.trigger && !pb->filter.trigger)) continue;
    TestParts(world, *a, *b);
  }
  touchMemory_.EndStep();
  // Difference and std::unique both rely on this order. Duplicates have to go, or one pair would
  // produce several enter events.
  std::sort(nextOverlaps_.begin(), nextOverlaps_.end());
  nextOverlaps_.erase(std::unique(nextOverlaps_.begin(), nextOverlaps_.end()), nextOverlaps_.end());
  pending_ = true;
}

void ContactTracker::TestParts(btCollisionWorld& world, const btCollisionObject& a,
                               const btCollisionObject& b) {
  // Bullet's own pair test wraps a body's compound shape in an algorithm that asks the heap for
  // its list of children every time; testing the colliders inside one by one is the same test
  // without it. A trigger is never inside a compound, so at most one side has parts.
  auto compound = [](const btCollisionObject& o) {
    const btCollisionShape* s = o.getCollisionShape();
    return s->isCompound() ? static_cast<const btCompoundShape*>(s) : nullptr;
  };
  const btCompoundShape* compoundA = compound(a);
  const btCompoundShape* compoundB = compound(b);
  const btCollisionObjectWrapper wholeA(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(),
                                        -1, -1);
  const btCollisionObjectWrapper wholeB(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(),
                                        -1, -1);
  if (!compoundA && !compoundB) {
    TestPart(world, wholeA, wholeB);
    return;
  }
  if (compoundA && compoundB) return;  // two bodies' solid parts: no trigger between them
  const btCompoundShape& parts = compoundA ? *compoundA : *compoundB;
  const btCollisionObject& body = compoundA ? a : b;
  for (int k = 0; k < parts.getNumChildShapes(); ++k) {
    // The wrapper keeps only a reference to its transform, so the child's world pose needs a named
    // local that outlives the test. The index k is what lets TestPart find the collider behind
    // this child; whole objects pass -1.
    const btTransform at = body.getWorldTransform() * parts.getChildTransform(k);
    const btCollisionObjectWrapper part(nullptr, parts.getChildShape(k), &body, at, -1, k);
    if (compoundA)
      TestPart(world, part, wholeB);
    else
      TestPart(world, wholeA, part);
  }
}

void ContactTracker::TestPart(btCollisionWorld& world, const btCollisionObjectWrapper& a,
                              const btCollisionObjectWrapper& b) {
  const ColliderProxy* ca = ColliderAt(a.getCollisionObject(), a.m_index);
  const ColliderProxy* cb = ColliderAt(b.getCollisionObject(), b.m_index);
  // The broadphase pair was let through for its objects as a whole; this decides for the two
  // actual colliders, with their bodies and layers.
  if (!ca || !cb || !TriggerPair(*ca, *cb)) return;
  const Overlap overlap = ShapeOverlap(*a.getCollisionShape(), a.getWorldTransform(),
                                       *b.getCollisionShape(), b.getWorldTransform());
  // The slower answer from touchMemory_ is asked for only when the geometry is unsure.
  const bool touching = overlap == Overlap::Touching ||
                        (overlap == Overlap::Unsure &&
                         touchMemory_.Touch(*world.getDispatcher(), world.getDispatchInfo(),
                                            {ca->serial, ca->key, a}, {cb->serial, cb->key, b}));
  if (touching) nextOverlaps_.push_back(MakePair(*ca, *cb));
}

// Both the old and the new sets are purged, so Difference sees the pair in neither and makes no
// exit. Events already queued are left alone, as their serials no longer resolve.
void ContactTracker::Forget(uint64_t serial) {
  auto involves = [serial](const Pair& p) { return p.serialA == serial || p.serialB == serial; };
  std::erase_if(overlaps_, involves);
  std::erase_if(nextOverlaps_, involves);
  std::erase_if(touching_, involves);
  std::erase_if(nextTouching_, involves);
  std::erase_if(touches_, [&](const Touch& t) { return involves(t.pair); });
  touchMemory_.Forget(serial);
}

void ContactTracker::Clear() {
  overlaps_.clear();
  nextOverlaps_.clear();
  touching_.clear();
  nextTouching_.clear();
  touches_.clear();
  events_.clear();
  touchMemory_.Clear();
  pending_ = false;
}

void ContactTracker::Dispatch(World& world) {
  if (!pending_) return;
  // Without this guard, a second Dispatch with no step in between would find nextOverlaps_ empty
  // and report each standing overlap as an exit.
  pending_ = false;
  DispatchTriggers(world);
  DispatchCollisions(world);
}

void ContactTracker::Difference(const std::vector<Pair>& from, const std::vector<Pair>& minus,
                                Kind kind) {
  // Walks both sorted lists once, and m never moves back. From {1,2}, {1,5}, {3,4} minus {1,2},
  // {3,4}, only {1,5} becomes an event.
  auto m = minus.begin();
  for (const Pair& p : from) {
    while (m != minus.end() && *m < p)
      ++m;
    if (m == minus.end() || !(*m == p)) events_.push_back({kind, p});
  }
}

void ContactTracker::DispatchTriggers(World& world) {
  // Exits go first: a unit passing from one drop zone straight into the next must end up
  // inside.
  events_.clear();
  Difference(overlaps_, nextOverlaps_, Kind::Exit);
  Difference(nextOverlaps_, overlaps_, Kind::Enter);
  // The new set becomes the one the next step is compared with, before any handler runs. Swapping
  // also keeps both buffers' capacity for reuse.
  overlaps_.swap(nextOverlaps_);
  nextOverlaps_.clear();
  for (size_t i = 0; i < events_.size(); ++i) {
    // A copy, with the loop going by index: a handler that leads to Clear empties events_, which
    // would leave a reference or an iterator dangling.
    const Event e = events_[i];
    const ColliderProxy* a = Resolve(e.pair.a, e.pair.serialA);
    const ColliderProxy* b = Resolve(e.pair.b, e.pair.serialB);
    if (!a || !b) continue;
    // A pair that stopped counting because a flag or a layer changed ends quietly.
    if (e.kind == Kind::Exit && !TriggerPair(*a, *b)) continue;
    SendTrigger(world, e.pair, e.kind, true);
    SendTrigger(world, e.pair, e.kind, false);
  }
}

void ContactTracker::DispatchCollisions(World& world) {
  auto byPair = [](const Touch& x, const Touch& y) { return x.pair < y.pair; };
  // A stable sort would ask for a buffer every frame; the collection order does its part.
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
    return x.pair < y.pair || (x.pair == y.pair && x.order < y.order);
  });
  nextTouching_.clear();
  // Equal pairs sit next to each other after the sort, so looking at the last entry is enough to
  // list each pair once, in the order Difference needs.
  for (const Touch& t : touches_)
    if (nextTouching_.empty() || !(nextTouching_.back() == t.pair)) nextTouching_.push_back(t.pair);
  events_.clear();
  // Only enters are worked out; a pair that stops touching just drops out of touching_. A touch in
  // any one sub-step counts for the whole step.
  Difference(nextTouching_, touching_, Kind::Enter);
  touching_.swap(nextTouching_);
  nextTouching_.clear();
  for (size_t i = 0; i < events_.size(); ++i) {
    const Pair pair = events_[i].pair;
    Touch key;
    // byPair looks at nothing but the pair, so the other fields of key can stay unset and the
    // range covers all contacts of the pair.
    key.pair = pair;
    const auto range = std::equal_range(touches_.begin(), touches_.end(), key, byPair);
    const size_t first = size_t(range.first - touches_.begin());
    const size_t last = size_t(range.second - touches_.begin());
    SendCollision(world, pair, first, last, true);
    SendCollision(world, pair, first, last, false);
  }
}

// Takes a snapshot of ids before any handler runs, because handlers can add or destroy components
// while the messages go out.
void ContactTracker::CollectReceivers(const ColliderProxy& self) {
  receivers_.clear();
  auto add = [this](const GameObject& o) {
    for (const auto& c : o.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers_.push_back(b->id());
  };
  const GameObject& own = self.owner->gameObject();
  add(own);
  // When the body sits on the collider's own object, adding that object again would call its
  // behaviours twice.
  if (self.body && &self.body->owner->gameObject() != &own) add(self.body->owner->gameObject());
}

void ContactTracker::SendTrigger(World& world, const Pair& pair, Kind kind, bool toA) {
  const ColliderProxy* self = toA ? Resolve(pair.a, pair.serialA) : Resolve(pair.b, pair.serialB);
  if (!self) return;
  CollectReceivers(*self);
  auto handler = kind == Kind::Enter ? &Behaviour::OnTriggerEnter : &Behaviour::OnTriggerExit;
  const char* name = kind == Kind::Enter ? "OnTriggerEnter" : "OnTriggerExit";
  for (ObjectId id : receivers_) {
    // Looked up afresh for each receiver, since the previous handler may have removed either
    // collider. In that case the remaining receivers hear nothing.
    const ColliderProxy* other =
        toA ? Resolve(pair.b, pair.serialB) : Resolve(pair.a, pair.serialA);
    if (!other || !Live(pair)) return;
    auto* b = static_cast<Behaviour*>(Object::Resolve(id));
    // Tested just before the call, so a behaviour switched off by an earlier handler is skipped
    // while the rest still get theirs.
    if (!b || !b->isActiveAndEnabled()) continue;
    world.Call<Collider&>(*b, handler, name, *other->owner);
  }
}

void ContactTracker::SendCollision(World& world, const Pair& pair, size_t first, size_t last,
                                   bool toA) {
  const ColliderProxy* self = toA ? Resolve(pair.a, pair.serialA) : Resolve(pair.b, pair.serialB);
  const ColliderProxy* other = toA ? Resolve(pair.b, pair.serialB) : Resolve(pair.a, pair.serialA);
  if (!self || !other || first >= last) return;
  // Contacts of the first sub-step the two touched in: later sub-steps repeat the same points.
  const Touch& t0 = touches_[first];
  // collision_ is one reused member, overwritten by the next SendCollision, so a handler that
  // needs the data later has to copy it.
  collision_.collider = other->owner;
  collision_.rigidbody = other->body ? other->body->owner : nullptr;
  // If the receiver moved at (2, 0, 0) and the other side at (-1, 0, 0), this gives (-3, 0, 0).
  collision_.relativeVelocity = toA ? t0.velocityB - t0.velocityA : t0.velocityA - t0.velocityB;
  collision_.contacts.clear();
  // The range is in collection order, so the earliest sub-step comes first and the loop ends at
  // the next one. Contacts from sub-steps 1, 1, 2 yield two points.
  for (size_t k = first; k < last && touches_[k].subStep == t0.subStep; ++k) {
    const Touch& t = touches_[k];
    // Stored normals point from B towards A, which already suits A as receiver; for B they are
    // negated.
    collision_.contacts.push_back(
        {t.point, toA ? t.normal : -t.normal, t.separation, self->owner, other->owner});
  }
  CollectReceivers(*self);
  for (ObjectId id : receivers_) {
    if (!Live(pair)) return;
    auto* b = static_cast<Behaviour*>(Object::Resolve(id));
    if (!b || !b->isActiveAndEnabled()) continue;
    world.Call<Collision&>(*b, &Behaviour::OnCollisionEnter, "OnCollisionEnter", collision_);
  }
}

}  // namespace fl
