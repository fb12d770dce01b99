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
  EnabledChanged();
}

GameObject* AsGameObject(Object* object) {
  return dynamic_cast<GameObject*>(object);
}

Component* FindComponentOfType(GameObject& object, const TypeInfo& type) {
  return object.GetComponent(type);
}

}  // namespace fl
