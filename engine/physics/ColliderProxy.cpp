#include "engine/physics/ColliderProxy.h"

#include "engine/physics/Collider.h"

namespace fl {

ColliderProxy::ColliderProxy(PhysicsWorld& world, Collider& owner, uint64_t serial)
    : PhysicsProxy(Kind::Collider, world),
      owner(&owner),
      node(&owner.transform()),
      serial(serial) {}

ColliderProxy::~ColliderProxy() = default;

}  // namespace fl
