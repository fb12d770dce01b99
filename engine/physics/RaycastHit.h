#pragma once
// One hit of a ray cast.
#include "engine/core/Math.h"

namespace fl {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};
  float distance = 0;  // from the ray's origin, in world units
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, or null
  // The node of the collider's body, else the collider's own node: a unit's receiving surface
  // reports the unit's root.
  Transform* transform = nullptr;
};

}  // namespace fl
