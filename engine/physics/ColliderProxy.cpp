#include "engine/physics/ColliderProxy.h"

namespace fl {

ColliderProxy::ColliderProxy(PhysicsWorld& world, Collider& owner, uint64_t serial)
    : PhysicsProxy(Kind::Collider, world), owner(&owner), serial(serial) {}

ColliderProxy::~ColliderProxy() = default;

}  // namespace fl
