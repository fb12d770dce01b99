#pragma once
// A component lives on one game object, in its ordered list. Behaviours (Behaviour.h) add the
// handlers the world calls; plain components are data the engine's systems read.
//
// A component is live while it is enabled, its object is active in the hierarchy and neither is
// on its way out (Destroy asked for, or being removed). The engine's systems hold exactly the
// live components of their kind: each one joins and leaves its system in LiveChanged.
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
  // Whether it is live now (see above).
  bool live() const;

  static void Reflect(TypeBuilder<Component>& t) { t.Field("enabled", &Component::enabled_); }

 protected:
  // Called as live() turns, alternately true and false, the first time true. It turns at once
  // when the component is enabled or disabled, when its object or an ancestor is (de)activated
  // or moved under another parent, when Destroy is asked for it or its object, and when it is
  // removed. What a build makes (content, Instantiate) turns live as the build wakes it, in
  // creation order.
  virtual void LiveChanged(bool /*live*/) {}

 private:
  friend class Behaviour;
  friend class GameObject;
  friend class World;
  // The world calls this wherever the enabled flag, the object's activeness or the way out may
  // have changed. Behaviours also send their OnEnable and OnDisable from here.
  virtual void StateChanged() { ReportLive(); }
  // Calls LiveChanged if live() differs from what was last reported.
  void ReportLive();
  // The world asks this of every component it builds, wakes and removes; a virtual call costs
  // far less than a dynamic_cast there.
  virtual Behaviour* AsBehaviour() { return nullptr; }
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool liveReported_ = false;  // the value of the last LiveChanged
};

}  // namespace fl
