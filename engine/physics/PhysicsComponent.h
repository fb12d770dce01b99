#pragma once
// What colliders and bodies share: each is in its world's physics exactly while it is live
// (Component::live). It tells physics as soon as that changes, so queries and contacts never see
// a part that has left; physics takes up a part that has come at its next sync.
#include "engine/core/Component.h"

namespace fl {

class PhysicsProxy;

class PhysicsComponent : public Component {
 public:
  ~PhysicsComponent() override;

 protected:
  PhysicsComponent() = default;
  PhysicsProxy* physicsProxy() const { return proxy_; }
  void LiveChanged(bool live) override;

 private:
  friend class PhysicsWorld;
  PhysicsProxy* proxy_ = nullptr;  // set while physics holds it
};

}  // namespace fl
