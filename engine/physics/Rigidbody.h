#pragma once
// A physics body: its node moves under gravity, forces and contacts (dynamic) or follows the
// node as the game moves it (kinematic). The colliders on the node and on its children without
// a body of their own make up its shape.
//
// Every field may be changed at any time; the next step applies it. `velocity` and
// `angularVelocity` (radians per second) are written back after every step of a dynamic body,
// so they read as the body moves. The body's origin is its node's origin.
#include "engine/physics/PhysicsComponent.h"
#include "engine/physics/RigidbodyTypes.h"

namespace fl {

class BodyProxy;

class Rigidbody final : public PhysicsComponent {
  FL_TYPE(Rigidbody, Component)
 public:
  bool isKinematic = false;
  float mass = 1;
  bool useGravity = true;
  Vector3 velocity{0, 0, 0};
  Vector3 angularVelocity{0, 0, 0};
  float drag = 0;
  float angularDrag = 0.05f;
  int constraints = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  // Mass-normalised kinetic energy below which the body may fall asleep; negative: never.
  float sleepThreshold = 0.005f;

  // Forces act on the centre, i.e. the node's origin. Applied at the next step; ignored by
  // kinematic bodies.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

  static void Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("isKinematic", &Rigidbody::isKinematic)
        .Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("constraints", &Rigidbody::constraints)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Field("sleepThreshold", &Rigidbody::sleepThreshold)
        .Operation("WakeUp", &Rigidbody::WakeUp);
  }

 private:
  friend class PhysicsWorld;
  friend class BodyProxy;
  friend class Collider;
  // What the forces of one step add up to, per kind.
  struct Pending {
    Vector3 force{0, 0, 0};
    Vector3 acceleration{0, 0, 0};
    Vector3 impulse{0, 0, 0};
    Vector3 velocityChange{0, 0, 0};
    bool Any() const;
  };
  static void Accumulate(Pending& pending, const Vector3& v, ForceMode mode);
  BodyProxy* proxy() const;  // set while physics holds it
  bool wakeRequested_ = false;
  Pending linear_, angular_;
};

}  // namespace fl
