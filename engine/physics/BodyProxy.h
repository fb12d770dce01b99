#pragma once
// Physics' side of one live Rigidbody: a Bullet rigid body whose shape is a compound of the
// body's solid colliders. It applies the component's settings when they change and exchanges
// pose, velocities and forces around each step. Internal.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/physics/NodeWatch.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyTypes.h"

namespace fl {

class BodyProxy final : public PhysicsProxy {
 private:
  struct Settings {
    bool kinematic = false;
    float mass = 1;
    bool gravity = true;
    int constraints = 0;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    float sleepThreshold = 0;
    float drag = 0;
    float angularDrag = 0;
    bool operator==(const Settings&) const = default;
  };

 public:
  BodyProxy(PhysicsWorld& world, Rigidbody& owner, uint64_t serial);
  ~BodyProxy() override;

  // What every sync reads of a body that has not changed, together at the front so that it
  // takes as few cache lines as it can: its component and node, the settings last applied, the
  // watch and the flags that say whether the body needs finishing.
  Rigidbody* const owner;
  const Transform* const node;  // the body's own node, for good
  // A counter that moves whenever `pose` does: colliders riding on the body recompute their
  // place in it only then.
  uint32_t poseVersion = 0;
  uint32_t finishedEpoch = 0;  // the world's epoch when its filter was last worked out
  bool fresh = true;           // not yet given its node's pose
  bool nodeChanged = false;    // the watch saw a change at the last sync
  bool inWorld = false;
  bool structureDirty = true;  // children or kind changed: mass, filter and pairs are redone
  bool shapeDirty = false;     // a child was reshaped in place: mass and bounds are redone
  bool aabbDirty = false;

 private:
  bool hasApplied_ = false;
  Settings applied_;

 public:
  NodeWatch watch;  // the node is looked at again only when this sees a change

  size_t slot = 0;  // index in the world's body list
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> children;           // in the compound's order
  btTransform pose = btTransform::getIdentity();  // the node's pose Bullet was last given
  // The node's pose as last seen.
  Vector3 nodePosition{0, 0, 0};
  Quaternion nodeRotation{1, 0, 0, 0};
  Vector3 velocity{0, 0, 0};  // as last exchanged with the component
  Vector3 angularVelocity{0, 0, 0};
  btTransform stepFrom, stepTo;     // a kinematic body's way through the sub-steps of one step
  btVector3 stepVelocity{0, 0, 0};  // velocity at the start of the current sub-step
  btTransform sweepFrom;            // pose at the start of the current sub-step
  // A dynamic body's poses before and after the last step that wrote it back, and the number of
  // that step: a frame drawn before the next step shows it between them (DrawPoses).
  btTransform shownFrom = btTransform::getIdentity();
  btTransform shownTo = btTransform::getIdentity();
  uint64_t shownStep = 0;

  bool kinematic() const { return applied_.kinematic; }
  bool IsSleeping() const;

  // Reads the component's settings and applies what changed. `gravity` is the world's. True
  // when the body turned kinematic or dynamic. Every sync asks, so the usual answer (nothing
  // changed) is inline.
  bool ApplySettings(const btVector3& gravity) {
    if (hasApplied_ && Read() == applied_) return false;
    return ApplyChangedSettings(gravity);
  }
  // Mass, inertia and continuous detection after the children changed.
  void ApplyShape();
  void AddChild(ColliderProxy& collider, const btTransform& local);
  void RemoveChild(ColliderProxy& collider);
  // A new pose from the node: kinematic bodies move there, dynamic ones are teleported. Bullet
  // hears of it while the body is in its world, else when it joins (PushPose).
  void MoveTo(const Vector3& position, const Quaternion& rotation);
  void PushPose();

  // Around a step of a dynamic body.
  void PushVelocities();
  // Forces and accelerations count `share` times what was added (see PhysicsWorld::Step).
  void ApplyForces(float subStep, bool firstSubStep, float share);
  void ClearForces();
  // Whether the component asks for something new of the body: velocities other than those last
  // exchanged, forces, a wake-up.
  bool Stirred() const;
  // One sub-step of a dynamic body with nothing solid, outside Bullet's world, as Bullet's world
  // would step it alone.
  void Coast(float subStep);
  // Continuous detection: after a sub-step that moved the body further than half its
  // thickness, pulls it back to where its swept ball first met something solid.
  void Sweep(btCollisionWorld& world);
  // Writes pose and velocities back to the node and the component. True when the pose moved.
  bool WriteBack();

 private:
  Settings Read() const {
    const Rigidbody& o = *owner;
    return {o.isKinematic,    o.mass, o.useGravity, o.constraints, o.collisionDetectionMode,
            o.sleepThreshold, o.drag, o.angularDrag};
  }
  bool ApplyChangedSettings(const btVector3& gravity);
  void ApplyContinuous();
  float sweepThreshold_ = 0;  // 0: no continuous detection
  float sweepRadius_ = 0;
  btVector3 sweepCenter_{0, 0, 0};                    // in the body's frame
  btTransform written_ = btTransform::getIdentity();  // Bullet's pose at the last write-back
  // A body out of Bullet's world (a kinematic one with only triggers) moves in our numbers
  // alone: nothing reads Bullet's copy until it joins.
  bool posePending_ = false;
  bool interpolationPending_ = false;
  btTransform interpolationPose_ = btTransform::getIdentity();
};

}  // namespace fl
