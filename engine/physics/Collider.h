#pragma once
// What all colliders share: a centre in the node's local space, the trigger flag, an optional
// surface material and the component's enabled flag. A collider belongs to the nearest body on
// its own object or up its parents; without one it is static.
//
// Switching a collider off (enabled = false, deactivating or destroying its object) takes it out
// of physics at once: queries stop seeing it in the same frame and its overlaps end without any
// exit message. Field changes (size, centre, trigger flag, layer) are picked up by the next
// step or query.
#include <optional>

#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsComponent.h"
#include "engine/physics/ShapeKey.h"

namespace fl {

class ColliderProxy;
class Rigidbody;

class Collider : public PhysicsComponent {
  FL_TYPE(Collider, Component)
 public:
  Vector3 center{0, 0, 0};
  bool isTrigger = false;
  std::optional<PhysicMaterial> material;

  // Which shape this is. Physics reads every collider's fields before each step and query, and
  // goes by this tag to the fields of the kind rather than through a virtual call.
  const ShapeKey::Kind shapeKind;

  // The nearest live body on this object or its parents, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

  static void Reflect(TypeBuilder<Collider>& t) {
    t.Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("material", &Collider::material);
  }

 protected:
  explicit Collider(ShapeKey::Kind kind) : shapeKind(kind) {}

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;
  ColliderProxy* proxy() const;  // set while physics holds it
};

}  // namespace fl
