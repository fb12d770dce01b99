#include "engine/physics/PhysicsComponent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace fl {

PhysicsComponent::~PhysicsComponent() {
  if (proxy_) proxy_->world->Forget(*this);
}

void PhysicsComponent::LiveChanged(bool live) {
  if (!live) {
    if (proxy_) proxy_->world->Forget(*this);
  } else if (PhysicsWorld* physics = PhysicsWorld::Find(gameObject().world())) {
    physics->Refresh(*this);
  }
}

}  // namespace fl
