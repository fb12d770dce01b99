#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/FilteringDispatcher.h"
#include "engine/physics/NodePose.h"
#include "engine/physics/OverlapCollector.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/RayCollector.h"
#include "engine/physics/Rigidbody.h"

namespace fl {

using bullet::FromBt;
using bullet::Near;
using bullet::ToBt;

namespace {
// Our pair filter decides everything; Bullet's own group bits let all through.
constexpr int kAllGroups = -1;
// Beyond this a ray's hit fraction has too few bits left to place the hit.
constexpr float kLongestRay = 1e5f;
// A frame so long that it would need more sub-steps is stepped coarser instead.
constexpr int kMaxSubSteps = 8;

uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < LayerMatrix::kLayerCount ? 1u << layer : 0u;
}

uint64_t ChainSignature(const Transform& node) {
  uint64_t h = 1469598103934665603ull;
  for (const Transform* t = &node; t; t = t->parent()) {
    h ^= uint64_t(reinterpret_cast<uintptr_t>(t));
    h *= 1099511628211ull;
  }
  return h;
}
}  // namespace

// --- lifetime --------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      config_(new btDefaultCollisionConfiguration()),
      dispatcher_(new FilteringDispatcher(config_.get(), layers_)),
      broadphase_(new btDbvtBroadphase()),
      solver_(new btSequentialImpulseConstraintSolver()),
      pairFilter_(new PairFilter()),
      dynamics_(new btDiscreteDynamicsWorld(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                            config_.get())),
      contacts_(layers_) {
  dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  // We refresh the bounds of what we move ourselves; Bullet only needs to do its moving bodies.
  dynamics_->setForceUpdateAllAabbs(false);
  dynamics_->setGravity(ToBt(gravity_));
  stepHook_ = world.phases().Add(Phase::Physics, 0, [this] {
    if (Time::timeScale > 0) Step(Time::deltaTime);
  });
  contactsHook_ = world.phases().Add(Phase::Contacts, 0, [this] { DispatchContacts(); });
}

PhysicsWorld::~PhysicsWorld() {
  contacts_.Clear();
  for (auto& c : colliders_) {
    Unplace(*c);
    c->owner->proxy_ = nullptr;
  }
  colliders_.clear();
  for (auto& b : bodies_) {
    if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
    b->owner->proxy_ = nullptr;
  }
  bodies_.clear();
}

PhysicsWorld& PhysicsWorld::Install(World& world) {
  if (PhysicsWorld* existing = Find(world)) return *existing;
  PhysicsWorld* p = &world.AddSystem<PhysicsWorld>();
  // Whatever was built before physics came joins now.
  for (const auto& o : world.objects()) {
    if (!o) continue;
    for (const auto& c : o->components()) {
      if (auto* collider = dynamic_cast<Collider*>(c.get())) p->Refresh(*collider);
      if (auto* body = dynamic_cast<Rigidbody*>(c.get())) p->Refresh(*body);
    }
  }
  return *p;
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
  return world.GetSystem<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  gravity_ = gravity;
  dynamics_->setGravity(ToBt(gravity));
  for (auto& b : bodies_)
    if (b->owner->useGravity && !b->kinematic()) b->body->setGravity(ToBt(gravity));
}

// --- colliders and bodies coming and going ----------------------------------------------------

void PhysicsWorld::Refresh(Collider& c) {
  if (!c.Live()) {
    Forget(c);
    return;
  }
  if (c.proxy_) return;
  auto proxy = std::make_unique<ColliderProxy>(*this, c, nextSerial_++);
  proxy->slot = colliders_.size();
  c.proxy_ = proxy.get();
  colliders_.push_back(std::move(proxy));
}

void PhysicsWorld::Forget(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  contacts_.Forget(p->serial);
  Unplace(*p);
  c.proxy_ = nullptr;
  const size_t slot = p->slot;
  colliders_[slot].swap(colliders_.back());
  colliders_[slot]->slot = slot;
  colliders_.pop_back();
}

void PhysicsWorld::Refresh(Rigidbody& b) {
  if (!b.Live()) {
    Forget(b);
    return;
  }
  if (b.proxy_) return;
  auto proxy = std::make_unique<BodyProxy>(*this, b);
  proxy->slot = bodies_.size();
  b.proxy_ = proxy.get();
  bodies_.push_back(std::move(proxy));
  ++bodyEpoch_;
}

void PhysicsWorld::Forget(Rigidbody& b) {
  BodyProxy* p = b.proxy_;
  if (!p) return;
  // Its colliders are looked up again at the next sync: static now, or another body's.
  while (!p->children.empty())
    Unplace(*p->children.back());
  for (auto& c : colliders_)
    if (c->body == p) Unplace(*c);
  if (p->inWorld) dynamics_->removeRigidBody(p->body.get());
  b.proxy_ = nullptr;
  const size_t slot = p->slot;
  bodies_[slot].swap(bodies_.back());
  bodies_[slot]->slot = slot;
  bodies_.pop_back();
  ++bodyEpoch_;
}

// --- handing the scene to Bullet --------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  for (auto& b : bodies_)
    SyncBody(*b);
  for (auto& c : colliders_)
    SyncCollider(*c);
  for (auto& b : bodies_)
    FinishBody(*b);
}

void PhysicsWorld::SyncBody(BodyProxy& b) {
  b.ApplySettings(ToBt(gravity_));
  const NodePose pose = NodePose::Of(b.owner->transform());
  if (b.fresh || pose.position != b.nodePosition || pose.rotation != b.nodeRotation)
    b.MoveTo(pose.position, pose.rotation);
}

BodyProxy* PhysicsWorld::BodyFor(ColliderProxy& c) {
  const uint64_t chain = ChainSignature(c.owner->transform());
  if (c.epoch == bodyEpoch_ && c.chain == chain) return c.resolved;
  Rigidbody* body = c.owner->attachedRigidbody();
  c.resolved = body ? body->proxy_ : nullptr;
  c.chain = chain;
  c.epoch = bodyEpoch_;
  return c.resolved;
}

void PhysicsWorld::SyncCollider(ColliderProxy& c) {
  const Collider& collider = *c.owner;
  BodyProxy* body = BodyFor(c);
  const NodePose pose = NodePose::Of(collider.transform());
  const ShapeKey key = collider.ShapeAt(pose.scale);
  const bool trigger = collider.isTrigger;
  const int layer = collider.gameObject().layer;
  if (c.placed && (body != c.body || trigger != c.trigger || layer != c.layer || !(key == c.key)))
    Unplace(c);
  const Vector3 center = pose.TransformPoint(collider.center);
  const bool moved = center != c.seenCenter || pose.rotation != c.seenRotation ||
                     (body && body->poseVersion != c.seenBodyPose);
  c.seenCenter = center;
  c.seenRotation = pose.rotation;
  c.seenBodyPose = body ? body->poseVersion : 0;
  if (!c.placed) {
    if (!c.shape || !(key == c.key)) {
      c.shape = key.Build();
      c.key = key;
    }
    c.trigger = trigger;
    c.layer = layer;
    c.at = ToBt(center, pose.rotation);
    Place(c, body);
    return;
  }
  if (c.child < 0 && !(StandaloneFilter(c) == c.filter)) {
    RemoveStandalone(c);
    AddStandalone(c);
  }
  if (!moved) return;
  const btTransform world = ToBt(center, pose.rotation);
  if (c.child >= 0) {
    // Riding along with its body the collider keeps its place in it, up to float noise.
    const btTransform local = c.body->pose.inverse() * world;
    if (!Near(local, c.at)) {
      c.at = local;
      c.body->compound->updateChildTransform(c.child, local);
      c.body->aabbDirty = true;
    }
    return;
  }
  c.at = world;
  c.object->setWorldTransform(world);
  dynamics_->updateSingleAabb(c.object.get());
}

void PhysicsWorld::FinishBody(BodyProxy& b) {
  PhysicsProxy::Filter f;
  f.body = &b;
  f.dynamic = !b.kinematic();
  for (const ColliderProxy* c : b.children) {
    f.layers |= LayerBit(c->layer);
    f.meets |= layers_.CollisionMask(c->layer);
  }
  if (b.kinematic() && b.children.empty()) {
    // Nothing solid to push with: its triggers are objects of their own, so Bullet need not
    // know the body at all. A unit waiting on the track costs no broadphase work this way.
    if (b.inWorld) dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.filter = f;
    b.structureDirty = false;
    b.aabbDirty = false;
    return;
  }
  if (b.structureDirty || !b.inWorld || !(f == b.filter)) {
    if (b.structureDirty) b.ApplyShape();
    // Re-adding drops the pairs Bullet cached under the old filter and shape.
    if (b.inWorld) dynamics_->removeRigidBody(b.body.get());
    b.filter = f;
    dynamics_->addRigidBody(b.body.get(), kAllGroups, kAllGroups);
    b.inWorld = true;
    b.structureDirty = false;
    b.aabbDirty = false;
  } else if (b.aabbDirty) {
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
}

void PhysicsWorld::RemoveStandalone(ColliderProxy& c) {
  dynamics_->removeCollisionObject(c.object.get());
}

// --- the step ---------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0)) return;
  SyncTransforms();
  int count = maxSubStep > 0 ? int(std::ceil(dt / maxSubStep - 1e-3f)) : 1;
  count = std::clamp(count, 1, kMaxSubSteps);
  for (auto& b : bodies_) {
    if (!b->inWorld) continue;
    if (b->kinematic()) {
      b->stepFrom = b->body->getInterpolationWorldTransform();
      b->stepTo = b->body->getWorldTransform();
    } else {
      b->PushVelocities();
    }
  }
  contacts_.BeginStep();
  for (int i = 0; i < count; ++i)
    SubStep(dt / float(count), i, count);
  for (auto& b : bodies_)
    b->ClearForces();
  WriteBack();
  // Triggers riding on dynamic bodies follow their nodes; then the exact overlap tests run on
  // bounds and pairs as they are now, not as they were before the bodies moved.
  SyncTransforms();
  dynamics_->updateAabbs();
  dynamics_->computeOverlappingPairs();
  contacts_.CollectOverlaps(*dynamics_);
}

void PhysicsWorld::SubStep(float h, int index, int count) {
  for (auto& b : bodies_) {
    if (!b->inWorld) continue;
    if (b->kinematic()) {
      // A kinematic body walks its way in equal parts, so Bullet sees its true speed.
      if (count == 1) continue;
      btTransform t = b->stepTo;
      if (index + 1 < count) {
        const float f = float(index + 1) / float(count);
        t.setOrigin(b->stepFrom.getOrigin().lerp(b->stepTo.getOrigin(), f));
        t.setRotation(b->stepFrom.getRotation().slerp(b->stepTo.getRotation(), f));
      }
      b->body->setWorldTransform(t);
    } else {
      b->ApplyForces(h, index == 0);
      b->stepVelocity = b->body->getLinearVelocity();
      b->sweepFrom = b->body->getWorldTransform();
    }
  }
  dynamics_->stepSimulation(h, 0, h);
  for (auto& b : bodies_)
    if (b->inWorld && !b->kinematic()) b->Sweep(*dynamics_);
  contacts_.CollectTouches(*dispatcher_);
}

void PhysicsWorld::WriteBack() {
  for (auto& b : bodies_)
    if (b->inWorld && !b->kinematic()) b->WriteBack();
}

void PhysicsWorld::DispatchContacts() {
  contacts_.Dispatch(world_);
}

// --- queries ----------------------------------------------------------------------------------

void PhysicsWorld::SyncForQuery() {
  if (queryBatches_ == 0) SyncTransforms();
}

PhysicsWorld::QueryBatch::QueryBatch(PhysicsWorld& physics) : physics_(physics) {
  physics_.SyncTransforms();
  ++physics_.queryBatches_;
}

PhysicsWorld::QueryBatch::~QueryBatch() {
  --physics_.queryBatches_;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, int layerMask,
                                                bool includeTriggers) {
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return std::nullopt;
  SyncForQuery();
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
  SyncForQuery();
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction / length * std::min(maxDistance, kLongestRay));
  RayCollector collector(from, to, layerMask, includeTriggers, &hits);
  dynamics_->rayTest(from, to, collector);
  std::sort(hits.begin(), hits.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                              const Quaternion& rotation, int layerMask, bool includeTriggers,
                              std::vector<Collider*>& results) {
  results.clear();
  SyncForQuery();
  const Vector3 half = glm::max(glm::abs(halfExtents), Vector3(1e-4f));
  btBoxShape box(ToBt(half));
  box.setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(ToBt(center, rotation));
  OverlapCollector collector(probe, layerMask, includeTriggers, results);
  dynamics_->contactTest(&probe, collector);
}

}  // namespace fl
