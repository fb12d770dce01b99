#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace fl {

FL_DEFINE_TYPE(Component)

Transform& Component::transform() const {
  return gameObject_->transform();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  StateChanged();
}

bool Component::live() const {
  const GameObject& o = *gameObject_;
  return enabled_ && o.activeInHierarchy() && !destroyPending() && !o.destroyPending();
}

void Component::ReportLive() {
  const bool now = live();
  if (now == liveReported_) return;
  // Set first: what LiveChanged sets going may ask again and must not hear of it twice.
  liveReported_ = now;
  LiveChanged(now);
}

GameObject* AsGameObject(Object* object) {
  return dynamic_cast<GameObject*>(object);
}

Component* FindComponentOfType(GameObject& object, const TypeInfo& type) {
  return object.GetComponent(type);
}

}  // namespace fl
