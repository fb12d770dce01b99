#pragma once
// A component lives on one game object, in its ordered list. Behaviours (Behaviour.h) add the
// handlers the world calls; plain components are data the engine's systems read.
#include "engine/core/Reflect.h"

namespace fl {

class Behaviour;
class GameObject;
class Transform;

class Component : public Object {
  FL_TYPE(Component, Object)
 public:
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  template <class T>
  T* GetComponent() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  static void Reflect(TypeBuilder<Component>& t) { t.Field("enabled", &Component::enabled_); }

 protected:
  // Called when the enabled flag changes while the object is active (behaviours turn it into
  // OnEnable/OnDisable; systems such as physics add or remove themselves).
  virtual void EnabledChanged() {}
  // Called by Destroy at once, before the removal at the end of the frame: lets a system take
  // the component out of its queries immediately.
  virtual void DestroyRequested() {}
  // Called when the component is finally removed.
  virtual void Removed() {}

 private:
  friend class GameObject;
  friend class World;
  // The world asks this of every component it builds, wakes and removes; a virtual call costs
  // far less than a dynamic_cast there.
  virtual Behaviour* AsBehaviour() { return nullptr; }
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
};

}  // namespace fl
