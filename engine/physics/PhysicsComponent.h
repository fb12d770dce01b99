#pragma once
// What colliders and bodies share: each is in its world's physics exactly while it is live
// (enabled, on an object active in the hierarchy, not being destroyed). Whatever may change that
// tells physics at once, so queries and contacts never see a part that has left; physics takes
// up a part that has come at its next sync.
#include "engine/core/Component.h"

namespace fl {

class PhysicsProxy;

class PhysicsComponent : public Component {
 public:
  ~PhysicsComponent() override;

  // Whether it belongs in physics now.
  bool Live() const;

 protected:
  PhysicsComponent() = default;
  PhysicsProxy* physicsProxy() const { return proxy_; }
  void EnabledChanged() override;
  void DestroyRequested() override;
  void Removed() override;

 private:
  friend class PhysicsWorld;
  PhysicsProxy* proxy_ = nullptr;  // set while physics holds it
  bool removed_ = false;
};

}  // namespace fl
