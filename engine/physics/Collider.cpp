#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/Rigidbody.h"

namespace fl {

FL_DEFINE_TYPE(Collider)

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && body->live())
      return body;
  return nullptr;
}

ColliderProxy* Collider::proxy() const {
  return static_cast<ColliderProxy*>(physicsProxy());
}

}  // namespace fl
