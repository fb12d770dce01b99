#include "engine/physics/PhysicsComponent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace fl {

PhysicsComponent::~PhysicsComponent() {
  if (proxy_) proxy_->world->Forget(*this);
}

bool PhysicsComponent::Live() const {
  const GameObject& o = gameObject();
  return !removed_ && enabled() && o.activeInHierarchy() && !destroyPending() &&
         !o.destroyPending();
}

void PhysicsComponent::EnabledChanged() {
  if (PhysicsWorld* physics = PhysicsWorld::Find(gameObject().world())) physics->Refresh(*this);
}

void PhysicsComponent::DestroyRequested() {
  removed_ = true;
  if (proxy_) proxy_->world->Forget(*this);
}

void PhysicsComponent::Removed() {
  DestroyRequested();
}

}  // namespace fl
