/*
 * Answers from the stored pointers: collider must be set, while a null rigidbody makes transform
 * use the collider's.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace fl {

GameObject& Collision::gameObject() const {
  return collider->gameObject();
}

Transform& Collision::transform() const {
  return rigidbody ? rigidbody->transform() : collider->transform();
}

}  // namespace fl
