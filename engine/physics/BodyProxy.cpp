#include "engine/physics/BodyProxy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/NodePose.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SweepCollector.h"

namespace fl {

using bullet::FromBt;
using bullet::ToBt;

namespace {
// Bullet divides by the mass; a body of no mass is a static body, which a Rigidbody never is.
constexpr float kMinMass = 1e-4f;

btVector3 Factors(int constraints, int firstBit) {
  return {(constraints & firstBit) ? 0.0f : 1.0f, (constraints & (firstBit << 1)) ? 0.0f : 1.0f,
          (constraints & (firstBit << 2)) ? 0.0f : 1.0f};
}

// Drag removes this share of the velocity per second, as exp(-drag) keeps the rest.
float Damping(float drag) {
  return 1 - std::exp(-std::max(drag, 0.0f));
}
}  // namespace

BodyProxy::BodyProxy(PhysicsWorld& world, Rigidbody& owner, uint64_t serial)
    : PhysicsProxy(Kind::Body, world, serial),
      owner(&owner),
      node(&owner.transform()),
      compound(new btCompoundShape()) {
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get(), btVector3(1, 1, 1));
  body = std::make_unique<btRigidBody>(info);
  body->setUserPointer(static_cast<PhysicsProxy*>(this));
  filter.body = this;
}

BodyProxy::~BodyProxy() = default;

bool BodyProxy::IsSleeping() const {
  return body->getActivationState() == ISLAND_SLEEPING;
}

bool BodyProxy::ApplyChangedSettings(const btVector3& gravity) {
  const Settings s = Read();
  PushPose();  // what follows reads Bullet's pose
  const bool kindChanged = !hasApplied_ || s.kinematic != applied_.kinematic;
  applied_ = s;
  hasApplied_ = true;
  btRigidBody& r = *body;
  int flags = r.getCollisionFlags();
  flags = s.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                      : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  r.setCollisionFlags(flags);
  r.setFlags(s.gravity ? r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                       : r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  r.setGravity(s.gravity && !s.kinematic ? gravity : btVector3(0, 0, 0));
  r.setLinearFactor(Factors(s.constraints, RigidbodyConstraints::FreezePositionX));
  r.setAngularFactor(Factors(s.constraints, RigidbodyConstraints::FreezeRotationX));
  r.setDamping(Damping(s.drag), Damping(s.angularDrag));
  // A kinematic body of no mass counts as static to Bullet and would fall asleep for good.
  if (s.kinematic || s.sleepThreshold < 0) {
    r.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
    const float speed = std::sqrt(2 * s.sleepThreshold);
    r.setSleepingThresholds(speed, speed);
  }
  ApplyShape();
  if (!kindChanged) return false;
  structureDirty = true;  // Bullet files kinematic and dynamic bodies apart: re-add it
  if (s.kinematic) {
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.setInterpolationWorldTransform(r.getWorldTransform());
  } else {
    velocity = owner->velocity;
    angularVelocity = owner->angularVelocity;
    r.setLinearVelocity(ToBt(velocity) * r.getLinearFactor());
    r.setAngularVelocity(ToBt(angularVelocity) * r.getAngularFactor());
  }
  r.activate(true);
  return true;
}

void BodyProxy::ApplyShape() {
  btRigidBody& r = *body;
  if (applied_.kinematic) {
    r.setMassProps(0, btVector3(0, 0, 0));
    r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    const float mass = std::max(applied_.mass, kMinMass);
    btVector3 inertia(0.4f * mass, 0.4f * mass, 0.4f * mass);  // a unit ball, without colliders
    if (compound->getNumChildShapes() > 0) compound->calculateLocalInertia(mass, inertia);
    r.setMassProps(mass, inertia);
  }
  r.updateInertiaTensor();
  ApplyContinuous();
}

void BodyProxy::ApplyContinuous() {
  sweepThreshold_ = 0;
  if (applied_.kinematic || applied_.detection == CollisionDetectionMode::Discrete ||
      compound->getNumChildShapes() == 0)
    return;
  btVector3 lo, hi;
  compound->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = hi - lo;
  const float thickness = extent[extent.minAxis()];
  // A ball a little thinner than the body: it never touches what the body rests on, so a body
  // lying on the ground can still slide fast along it.
  sweepThreshold_ = 0.5f * thickness;
  sweepRadius_ = 0.4f * thickness;
  sweepCenter_ = (lo + hi) * 0.5f;
}

void BodyProxy::Sweep(btCollisionWorld& world) {
  if (sweepThreshold_ <= 0) return;
  const btTransform& to = body->getWorldTransform();
  const btVector3 from = sweepFrom * sweepCenter_;
  const btVector3 end = to * sweepCenter_;
  if ((end - from).length2() <= sweepThreshold_ * sweepThreshold_) return;
  btSphereShape ball(sweepRadius_);
  SweepCollector hit(*this, from, end);
  world.convexSweepTest(&ball, btTransform(btQuaternion::getIdentity(), from),
                        btTransform(btQuaternion::getIdentity(), end), hit);
  if (!hit.hasHit()) return;
  btTransform at = to;
  at.setOrigin(sweepFrom.getOrigin().lerp(to.getOrigin(), hit.m_closestHitFraction));
  body->setWorldTransform(at);
  body->setInterpolationWorldTransform(at);
}

void BodyProxy::AddChild(ColliderProxy& collider, const btTransform& local) {
  collider.child = int(children.size());
  children.push_back(&collider);
  compound->addChildShape(local, collider.shape.get());
  structureDirty = true;
}

void BodyProxy::RemoveChild(ColliderProxy& collider) {
  const int i = collider.child;
  // The compound moves its last child into the gap; mirror that.
  compound->removeChildShapeByIndex(i);
  children[size_t(i)] = children.back();
  children[size_t(i)]->child = i;
  children.pop_back();
  collider.child = -1;
  structureDirty = true;
}

void BodyProxy::MoveTo(const Vector3& position, const Quaternion& rotation) {
  nodePosition = position;
  nodeRotation = rotation;
  pose = ToBt(position, rotation);
  ++poseVersion;
  posePending_ = true;
  if (!applied_.kinematic || fresh) {
    interpolationPending_ = true;
    interpolationPose_ = pose;
  }
  fresh = false;
  aabbDirty = true;
  if (inWorld) PushPose();
}

void BodyProxy::PushPose() {
  if (!posePending_) return;
  posePending_ = false;
  body->setWorldTransform(pose);
  if (interpolationPending_) body->setInterpolationWorldTransform(interpolationPose_);
  interpolationPending_ = false;
  if (!applied_.kinematic) body->activate(true);
}

void BodyProxy::PushVelocities() {
  Rigidbody& o = *owner;
  btRigidBody& r = *body;
  if (o.velocity != velocity) {
    velocity = o.velocity;
    r.setLinearVelocity(ToBt(velocity) * r.getLinearFactor());
    r.activate(true);
  }
  if (o.angularVelocity != angularVelocity) {
    angularVelocity = o.angularVelocity;
    r.setAngularVelocity(ToBt(angularVelocity) * r.getAngularFactor());
    r.activate(true);
  }
  if (o.wakeRequested_) r.activate(true);
}

void BodyProxy::ApplyForces(float subStep, bool firstSubStep, float share) {
  Rigidbody& o = *owner;
  btRigidBody& r = *body;
  const Rigidbody::Pending& lin = o.linear_;
  const Rigidbody::Pending& ang = o.angular_;
  if (!lin.Any() && !ang.Any()) return;
  r.activate(true);
  r.applyCentralForce(ToBt(lin.force) * share);
  r.applyTorque(ToBt(ang.force) * share);
  btVector3 v =
      r.getLinearVelocity() + ToBt(lin.acceleration) * (subStep * share) * r.getLinearFactor();
  btVector3 w =
      r.getAngularVelocity() + ToBt(ang.acceleration) * (subStep * share) * r.getAngularFactor();
  if (firstSubStep) {
    v += ToBt(lin.velocityChange) * r.getLinearFactor();
    w += ToBt(ang.velocityChange) * r.getAngularFactor();
  }
  r.setLinearVelocity(v);
  r.setAngularVelocity(w);
  if (firstSubStep) {
    r.applyCentralImpulse(ToBt(lin.impulse));
    r.applyTorqueImpulse(ToBt(ang.impulse));
  }
}

bool BodyProxy::Stirred() const {
  const Rigidbody& o = *owner;
  return o.velocity != velocity || o.angularVelocity != angularVelocity || o.wakeRequested_ ||
         o.linear_.Any() || o.angular_.Any();
}

void BodyProxy::Coast(float h) {
  // Bullet's order for a body alone: gravity joins the step's forces, drag takes its share of
  // the velocities, the forces act as impulses over the sub-step, and the pose moves on at the
  // velocities that leaves.
  btRigidBody& r = *body;
  r.applyGravity();
  r.applyDamping(h);
  r.setLinearVelocity(r.getLinearVelocity() + r.getTotalForce() * (r.getInvMass() * h));
  r.setAngularVelocity(r.getAngularVelocity() +
                       r.getInvInertiaTensorWorld() * r.getTotalTorque() * h);
  btTransform next;
  r.predictIntegratedTransform(h, next);
  r.proceedToTransform(next);
  r.clearForces();
}

void BodyProxy::ClearForces() {
  owner->linear_ = {};
  owner->angular_ = {};
  owner->wakeRequested_ = false;
}

bool BodyProxy::WriteBack() {
  Rigidbody& o = *owner;
  const btTransform& t = body->getWorldTransform();
  const bool moved = !(t == written_);
  shownFrom = pose;
  if (moved) {
    written_ = t;
    Transform& node = o.transform();
    node.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    // Remember the pose as the node now reports it, so the next sync sees no teleport.
    const NodePose now = NodePose::Of(node);
    nodePosition = now.position;
    nodeRotation = now.rotation;
    pose = ToBt(now.position, now.rotation);
    ++poseVersion;
  }
  shownTo = pose;
  velocity = o.velocity = FromBt(body->getLinearVelocity());
  angularVelocity = o.angularVelocity = FromBt(body->getAngularVelocity());
  return moved;
}

}  // namespace fl
