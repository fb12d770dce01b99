#include "engine/physics/PhysicsProxy.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/BodyProxy.h"
#include "engine/physics/ColliderProxy.h"

namespace fl {

bool PhysicsProxy::Filter::PairsWith(const Filter& other) const {
  if (body && body == other.body) return false;  // parts of one body never meet
  if (!body && !other.body) return false;        // static against static never matters
  if (!(layers & other.meets)) return false;     // the layer matrix keeps them apart
  if (trigger || other.trigger) return true;     // overlaps are reported for any body
  return dynamic || other.dynamic;               // solid contacts need something that moves
}

PhysicsProxy* PhysicsProxy::Of(const btCollisionObject* object) {
  return object ? static_cast<PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

ColliderProxy* ColliderAt(const btCollisionObject* object, int index) {
  PhysicsProxy* proxy = PhysicsProxy::Of(object);
  if (!proxy) return nullptr;
  if (proxy->kind == PhysicsProxy::Kind::Collider) return static_cast<ColliderProxy*>(proxy);
  const auto& children = static_cast<BodyProxy*>(proxy)->children;
  if (index >= 0 && size_t(index) < children.size()) return children[size_t(index)];
  return children.size() == 1 ? children[0] : nullptr;
}

}  // namespace fl
