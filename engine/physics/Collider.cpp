#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace fl {

FL_DEFINE_TYPE(Collider)

Collider::~Collider() {
  if (proxy_) proxy_->world->Forget(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>(); body && body->Live())
      return body;
  return nullptr;
}

bool Collider::Live() const {
  const GameObject& o = gameObject();
  return !removed_ && enabled() && o.activeInHierarchy() && !destroyPending() &&
         !o.destroyPending();
}

void Collider::Refresh() {
  if (PhysicsWorld* physics = PhysicsWorld::Find(gameObject().world())) physics->Refresh(*this);
}

void Collider::EnabledChanged() {
  Refresh();
}

void Collider::DestroyRequested() {
  removed_ = true;
  if (proxy_) proxy_->world->Forget(*this);
}

void Collider::Removed() {
  DestroyRequested();
}

}  // namespace fl
