#include "engine/physics/ColliderProxy.h"

#include "engine/physics/Collider.h"

namespace fl {

ColliderProxy::ColliderProxy(PhysicsWorld& world, Collider& owner, uint64_t serial)
    : PhysicsProxy(Kind::Collider, world, serial), owner(&owner), node(&owner.transform()) {}

ColliderProxy::~ColliderProxy() = default;

}  // namespace fl
