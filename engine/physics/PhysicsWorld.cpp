#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/World.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderFields.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/DrawPoses.h"
#include "engine/physics/FilteringDispatcher.h"
#include "engine/physics/NodePose.h"
#include "engine/physics/OrderedWorld.h"
#include "engine/physics/OverlapCollector.h"
#include "engine/physics/PairList.h"
#include "engine/physics/PairSearch.h"
#include "engine/physics/RayCollector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeBounds.h"
#include "engine/physics/TreeBroadphase.h"

namespace fl {

using bullet::FromBt;
using bullet::Near;
using bullet::ToBt;

namespace {
// Our pair search decides everything; Bullet's own group bits let all through.
constexpr int kAllGroups = -1;
// Beyond this a ray's hit fraction has too few bits left to place the hit.
constexpr float kLongestRay = 1e5f;
// Broadphase tuning for a line of movers (see the constructor).
constexpr float kBoundsLookAhead = 1;
constexpr int kTreeLookAhead = 2;

btDefaultCollisionConstructionInfo Pools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = PhysicsWorld::kPooledPairs;
  info.m_defaultMaxCollisionAlgorithmPoolSize = PhysicsWorld::kPooledPairs;
  return info;
}

uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < LayerMatrix::kLayerCount ? 1u << layer : 0u;
}
}  // namespace

// --- lifetime --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      config_(new btDefaultCollisionConfiguration(Pools())),
      dispatcher_(new FilteringDispatcher(config_.get(), layers_)),
      pairs_(new PairList()),
      search_(new PairSearch()),
      broadphase_(new TreeBroadphase(*pairs_, *search_)),
      solver_(new btSequentialImpulseConstraintSolver()),
      dynamics_(
          new OrderedWorld(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())),
      contacts_(layers_),
      shown_(new DrawPoses()) {
  // Most of what moves is carried steadily forward. A bound stretched ahead by its own half size
  // along the way it moves needs refreshing in the tree only every few frames, and a refresh
  // that starts a few levels up the tree stays where the collider already was. (Sweep and prune
  // runs flat while such a group steers but collapses once colliders change size; this holds in
  // both: bench/crowd, bench/physics.)
  broadphase_->m_prediction = kBoundsLookAhead;
  broadphase_->m_sets[0].m_lkhd = kTreeLookAhead;
  // We refresh the bounds of what we move ourselves; Bullet only needs to do its moving bodies.
  dynamics_->setForceUpdateAllAabbs(false);
  dynamics_->setGravity(ToBt(gravity_));
  stepHook_ = world.phases().Add(Phase::Physics, PhaseOrder::kSystem, [this] {
    if (Time::timeScale > 0) Advance(Time::deltaTime);
  });
  contactsHook_ =
      world.phases().Add(Phase::Contacts, PhaseOrder::kSystem, [this] { DispatchContacts(); });
  // Before anything else draws or prepares drawing, and back before the frame's last routines.
  showHook_ = world.phases().Add(Phase::PreDraw, PhaseOrder::kFirst, [this] {
    if (world_.frameDrawn() && fixedStep > 0)
      shown_->Show(bodies_, steps_, float(std::min(carried_ / fixedStep, 1.0)));
  });
  restoreHook_ =
      world.phases().Add(Phase::EndOfFrame, PhaseOrder::kFirst, [this] { shown_->Restore(); });
}

PhysicsWorld::~PhysicsWorld() {
  contacts_.Clear();
  for (const auto& c : colliders_) {
    Unplace(*c);
    static_cast<PhysicsComponent*>(c->owner)->proxy_ = nullptr;
  }
  colliders_.Clear();
  for (const auto& b : bodies_) {
    RemoveBody(*b);
    static_cast<PhysicsComponent*>(b->owner)->proxy_ = nullptr;
  }
  bodies_.Clear();
}

PhysicsWorld& PhysicsWorld::Install(World& world) {
  if (PhysicsWorld* existing = Find(world)) return *existing;
  PhysicsWorld* p = &world.AddSystem<PhysicsWorld>();
  // Whatever was built before physics came joins now.
  for (const auto& o : world.objects()) {
    if (!o) continue;
    for (const auto& c : o->components())
      if (auto* part = dynamic_cast<PhysicsComponent*>(c.get())) p->Refresh(*part);
  }
  return *p;
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
  return world.GetSystem<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  gravity_ = gravity;
  dynamics_->setGravity(ToBt(gravity));
  for (const auto& b : bodies_)
    if (b->owner->useGravity && !b->kinematic()) b->body->setGravity(ToBt(gravity));
}

// --- colliders and bodies coming and going ----------------------------------------------------

void PhysicsWorld::Refresh(PhysicsComponent& part) {
  if (!part.live()) {
    Forget(part);
    return;
  }
  if (part.proxy_) return;
  if (auto* c = dynamic_cast<Collider*>(&part)) {
    part.proxy_ = &colliders_.Add(std::make_unique<ColliderProxy>(*this, *c, nextSerial_++));
  } else if (auto* b = dynamic_cast<Rigidbody*>(&part)) {
    part.proxy_ = &bodies_.Add(std::make_unique<BodyProxy>(*this, *b, nextSerial_++));
    ++epoch_;
  }
}

void PhysicsWorld::Forget(PhysicsComponent& part) {
  PhysicsProxy* proxy = std::exchange(part.proxy_, nullptr);
  if (!proxy) return;
  if (proxy->kind == PhysicsProxy::Kind::Collider) {
    auto& c = static_cast<ColliderProxy&>(*proxy);
    contacts_.Forget(c.serial);
    Unplace(c);
    colliders_.Remove(c);
    return;
  }
  auto& b = static_cast<BodyProxy&>(*proxy);
  // Its colliders are looked up again at the next sync: static now, or another body's.
  while (!b.children.empty())
    Unplace(*b.children.back());
  for (const auto& c : colliders_)
    if (c->body == &b) Unplace(*c);
  RemoveBody(b);
  bodies_.Remove(b);
  ++epoch_;
}

// --- handing the scene to Bullet --------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  Sync([](const ColliderProxy&) { return true; });
}

template <class Wanted>
void PhysicsWorld::Sync(Wanted&& wanted) {
  if (layers_.masksRevision() != seenMasks_) {
    seenMasks_ = layers_.masksRevision();
    ++epoch_;
  }
  for (const auto& b : bodies_)
    SyncBody(*b);
  for (const auto& c : colliders_)
    if (wanted(*c)) SyncCollider(*c);
  for (const auto& b : bodies_)
    FinishBody(*b);
}

void PhysicsWorld::SyncWrittenBack() {
  // No script runs inside a step, so since the step's own sync only the write-back has moved
  // nodes, each the node of a dynamic body. A collider below one of them belongs to that body
  // or to a body further down, whose watch then sees the move; every other collider, and the
  // layer matrix, are as the step's sync left them.
  // The pairs the step's motion brings were found from bounds stretched over it, its bodies'
  // and the triggers riding on them; not those of a kinematic body's triggers carried along
  // below a dynamic one, which want a search of their own (no content of the game's does that).
  bool carried = false;
  for (const auto& b : bodies_)
    SyncBody(*b);
  for (const auto& c : colliders_) {
    if (!c->body || !(c->body->nodeChanged || c->body->poseVersion != c->seenBodyPose)) continue;
    SyncCollider(*c);
    carried = carried || (c->child < 0 && c->body->kinematic());
  }
  for (const auto& b : bodies_)
    FinishBody(*b);
  if (carried) search_->Run(*pairs_, dispatcher_.get());
}

void PhysicsWorld::SyncBody(BodyProxy& b) {
  if (b.ApplySettings(ToBt(gravity_))) ++epoch_;
  b.nodeChanged = b.watch.Look(*b.node) != NodeWatch::Change::None;
  if (!b.nodeChanged && !b.fresh) return;
  const NodePose pose = NodePose::Of(*b.node);
  if (b.fresh || pose.position != b.nodePosition || pose.rotation != b.nodeRotation)
    b.MoveTo(pose.position, pose.rotation);
}

BodyProxy* PhysicsWorld::BodyFor(ColliderProxy& c, bool sameChain) {
  if (c.epoch == epoch_ && sameChain) return c.resolved;
  Rigidbody* body = c.owner->attachedRigidbody();
  c.resolved = body ? body->proxy() : nullptr;
  c.epoch = epoch_;
  return c.resolved;
}

void PhysicsWorld::SyncCollider(ColliderProxy& c) {
  const NodeWatch::Change change = c.watch.Look(*c.node);
  // Most colliders of a level, most of the time: the same node poses, fields, body pose and
  // epoch mean the same shape, pose, body and filter as Bullet has already.
  if (change == NodeWatch::Change::None && c.placed && c.epoch == epoch_ &&
      (!c.body || c.body->poseVersion == c.seenBodyPose) &&
      ColliderFields::Of(*c.owner) == c.fields)
    return;
  SyncChangedCollider(c, change);
}

void PhysicsWorld::SyncChangedCollider(ColliderProxy& c, NodeWatch::Change change) {
  // Whatever follows leaves Bullet with what these fields say. (Read again in place rather than
  // copied from the caller: copying what was just written word by word stalls on the store.)
  c.fields.Read(*c.owner);
  const ColliderFields& fields = c.fields;
  if (change != NodeWatch::Change::None) c.pose.Read(*c.node);
  const NodePose& pose = c.pose;
  BodyProxy* body = BodyFor(c, change != NodeWatch::Change::Chain);
  const ShapeKey key = fields.ShapeAt(pose.scale);
  const bool trigger = fields.trigger();
  const int layer = fields.layer;
  // Another kind of shape altogether (a capsule turned to another axis) is built anew.
  if (c.placed &&
      (body != c.body || trigger != c.trigger || layer != c.layer || !key.SameKind(c.key)))
    Unplace(c);
  // A collider whose node and centre stay put keeps its world centre.
  Vector3 center = c.worldCenter;
  if (change != NodeWatch::Change::None || fields.center != c.localCenter) {
    c.localCenter = fields.center;
    center = pose.TransformPoint(fields.center);
    c.worldCenter = center;
  }
  const bool moved = center != c.seenCenter || pose.rotation != c.seenRotation ||
                     (body && body->poseVersion != c.seenBodyPose);
  c.seenCenter = center;
  c.seenRotation = pose.rotation;
  c.seenBodyPose = body ? body->poseVersion : 0;
  if (!c.placed) {
    if (c.shape && key.SameKind(c.key))
      key.Reshape(*c.shape);
    else
      c.shape = key.Build();
    c.key = key;
    c.trigger = trigger;
    c.layer = layer;
    c.at = ToBt(center, pose.rotation);
    Place(c, body);
    return;
  }
  // Growing, shrinking and moving all come down to one refresh of the bounds.
  const bool reshaped = !(key == c.key);
  if (reshaped) Reshape(c, key);
  if (c.child < 0 && !(StandaloneFilter(c) == c.filter)) {
    RemoveStandalone(c);
    AddStandalone(c);
  }
  if (!moved && !reshaped) return;
  const btTransform world = ToBt(center, pose.rotation);
  if (c.child >= 0) {
    // Riding along with its body the collider keeps its place in it, up to float noise.
    const btTransform local = c.body->pose.inverse() * world;
    const bool shifted = !Near(local, c.at);
    if (!shifted && !reshaped) return;
    if (shifted) c.at = local;
    c.body->compound->updateChildTransform(c.child, c.at);
    c.body->aabbDirty = true;
    return;
  }
  if (moved) {
    c.at = world;
    c.object->setWorldTransform(world);
  }
  c.fitted = reshaped;
  RefreshBounds(c);
}

void PhysicsWorld::RefreshBounds(ColliderProxy& c) {
  // What Bullet's updateSingleAabb does for one of our standalone objects, with the shape's
  // bounds worked out inline. Bullet widens them by its contact threshold; a plain collision
  // object never takes its continuous branch; and bounds grown absurdly large on a moving object
  // are left to Bullet itself, which then stops simulating it.
  btCollisionObject& o = *c.object;
  btVector3 lo, hi;
  bullet::ShapeBounds(c.key.kind, *c.shape, o.getWorldTransform(), lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  if (!o.isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) {
    dynamics_->updateSingleAabb(&o);
    return;
  }
  broadphase_->setAabb(o.getBroadphaseHandle(), lo, hi, dynamics_->getDispatcher());
}

void PhysicsWorld::Reshape(ColliderProxy& c, const ShapeKey& key) {
  // The shape stays the object Bullet knows, so the collider keeps its place in the broadphase
  // and in its body's compound; only bounds (and a body's mass) follow.
  key.Reshape(*c.shape);
  c.key = key;
  if (c.child >= 0) c.body->shapeDirty = true;
}

void PhysicsWorld::FinishBody(BodyProxy& b) {
  // Its filter follows from its kind, its children and the layer matrix: a change of children
  // marks the structure, the others move the epoch.
  if (!b.structureDirty && !b.shapeDirty && !b.aabbDirty && b.finishedEpoch == epoch_) return;
  b.finishedEpoch = epoch_;
  PhysicsProxy::Filter f;
  f.body = &b;
  f.dynamic = !b.kinematic();
  for (const ColliderProxy* c : b.children) {
    f.layers |= LayerBit(c->layer);
    f.meets |= layers_.CollisionMask(c->layer);
  }
  if (b.children.empty()) {
    // Nothing solid to push with or be pushed by: its triggers are objects of their own, so
    // Bullet need not know the body at all. A unit waiting on the track costs no broadphase work
    // this way, and a dynamic one (a scoop dropping, an arrow in flight) coasts on our own
    // integration (Coast) without waking Bullet's solver.
    RemoveBody(b);
    b.filter = f;
    b.structureDirty = false;
    b.shapeDirty = false;
    b.aabbDirty = false;
    return;
  }
  if (b.structureDirty || !b.inWorld || !(f == b.filter)) {
    if (b.structureDirty || b.shapeDirty) b.ApplyShape();
    // Re-adding drops the pairs and their algorithms made for the old children.
    RemoveBody(b);
    b.filter = f;
    b.PushPose();
    AddBody(b);
    b.structureDirty = false;
    b.shapeDirty = false;
    b.aabbDirty = false;
    return;
  }
  if (b.shapeDirty) {
    // A child grew or shrank in place: mass and bounds follow, the pairs stay.
    b.ApplyShape();
    b.shapeDirty = false;
    b.aabbDirty = true;
  }
  if (b.aabbDirty) {
    dynamics_->updateSingleAabb(b.body.get());
    b.aabbDirty = false;
  }
}

PhysicsProxy::Filter PhysicsWorld::StandaloneFilter(const ColliderProxy& c) const {
  PhysicsProxy::Filter f;
  f.body = c.body;
  f.trigger = c.trigger;
  f.dynamic = c.body && !c.body->kinematic();
  f.layers = LayerBit(c.layer);
  f.meets = layers_.CollisionMask(c.layer);
  return f;
}

void PhysicsWorld::Place(ColliderProxy& c, BodyProxy* body) {
  c.body = body;
  if (body && !c.trigger) {
    c.at = body->pose.inverse() * c.at;
    body->AddChild(c, c.at);
  } else {
    AddStandalone(c);
  }
  c.placed = true;
  c.fitted = false;  // just placed, its bounds in the broadphase are exact already
}

void PhysicsWorld::Unplace(ColliderProxy& c) {
  if (!c.placed) return;
  if (c.child >= 0)
    c.body->RemoveChild(c);
  else
    RemoveStandalone(c);
  c.body = nullptr;
  c.placed = false;
}

void PhysicsWorld::AddStandalone(ColliderProxy& c) {
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserPointer(static_cast<PhysicsProxy*>(&c));
  }
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.shape.get());
  int flags = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // We move these ourselves and refresh their bounds when we do; asleep, Bullet's own bounds
  // pass leaves them alone.
  o.forceActivationState(ISLAND_SLEEPING);
  o.setWorldTransform(c.at);
  c.filter = StandaloneFilter(c);
  dynamics_->addCollisionObject(&o, kAllGroups, kAllGroups);
  search_->Add(o);
}

void PhysicsWorld::RemoveStandalone(ColliderProxy& c) {
  search_->Remove(*c.object);
  dynamics_->removeCollisionObject(c.object.get());
}

void PhysicsWorld::AddBody(BodyProxy& b) {
  dynamics_->addRigidBody(b.body.get(), kAllGroups, kAllGroups);
  search_->Add(*b.body);
  b.inWorld = true;
}

void PhysicsWorld::RemoveBody(BodyProxy& b) {
  if (!b.inWorld) return;
  search_->Remove(*b.body);
  dynamics_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

// --- queries ----------------------------------------------------------------------------------

void PhysicsWorld::SyncForQuery(int layerMask, bool includeTriggers) {
  // Outside a batch a script may have moved anything since the last query.
  if (queryBatches_ == 0) batchSolids_ = batchTriggers_ = 0;
  const uint32_t layers = uint32_t(layerMask);
  const uint32_t solids = layers & ~batchSolids_;
  const uint32_t triggers = includeTriggers ? layers & ~batchTriggers_ : 0;
  if (!solids && !triggers) return;
  batchSolids_ |= layers;
  if (includeTriggers) batchTriggers_ |= layers;
  // A collider counts by its layer and trigger flag now and as physics placed it: a query could
  // meet it as either until the sync.
  Sync([solids, triggers](const ColliderProxy& c) {
    const Collider& o = *c.owner;
    const uint32_t on = LayerBit(o.gameObject().layer) | (c.placed ? LayerBit(c.layer) : 0u);
    const bool solid = !o.isTrigger || (c.placed && !c.trigger);
    const bool trigger = o.isTrigger || (c.placed && c.trigger);
    return ((on & solids) && solid) || ((on & triggers) && trigger);
  });
}

PhysicsWorld::QueryBatch::QueryBatch(PhysicsWorld& physics) : physics_(physics) {
  if (physics_.queryBatches_++ == 0) physics_.batchSolids_ = physics_.batchTriggers_ = 0;
}

PhysicsWorld::QueryBatch::~QueryBatch() {
  --physics_.queryBatches_;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, int layerMask,
                                                bool includeTriggers) {
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return std::nullopt;
  SyncForQuery(layerMask, includeTriggers);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction / length * std::min(maxDistance, kLongestRay));
  RayCollector collector(from, to, layerMask, includeTriggers, nullptr);
  dynamics_->rayTest(from, to, collector);
  if (!collector.hit) return std::nullopt;
  return collector.nearest;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              int layerMask, bool includeTriggers, std::vector<RaycastHit>& hits) {
  hits.clear();
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return;
  SyncForQuery(layerMask, includeTriggers);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction / length * std::min(maxDistance, kLongestRay));
  RayCollector collector(from, to, layerMask, includeTriggers, &hits);
  dynamics_->rayTest(from, to, collector);
  // Hits at one distance in the order their colliders came into physics.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance
                                    : a.collider->proxy()->serial < b.collider->proxy()->serial;
  });
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                              const Quaternion& rotation, int layerMask, bool includeTriggers,
                              std::vector<Collider*>& results) {
  results.clear();
  SyncForQuery(layerMask, includeTriggers);
  const Vector3 half = glm::max(glm::abs(halfExtents), Vector3(1e-4f));
  btBoxShape box(ToBt(half));
  box.setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(ToBt(center, rotation));
  OverlapCollector collector(probe, layerMask, includeTriggers, results);
  dynamics_->contactTest(&probe, collector);
  // In the order they came into physics, not the order the broadphase met them.
  std::sort(results.begin(), results.end(), [](const Collider* a, const Collider* b) {
    return a->proxy()->serial < b->proxy()->serial;
  });
}

}  // namespace fl
