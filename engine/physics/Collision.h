#pragma once
// What OnCollisionEnter receives: the other side of a new contact, seen from the receiver.
#include <vector>

#include "engine/core/Math.h"

namespace fl {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};  // unit, pointing from the other surface towards the receiver
  float separation = 0;     // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, or null for a static collider
  // The other side's velocity minus the receiver's, as they were just before they touched.
  Vector3 relativeVelocity{0, 0, 0};
  std::vector<ContactPoint> contacts;

  // The other collider's object, and the node of its body (else of the collider).
  GameObject& gameObject() const;
  Transform& transform() const;
  int contactCount() const { return int(contacts.size()); }
};

}  // namespace fl
