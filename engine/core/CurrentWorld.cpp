#include "engine/core/CurrentWorld.h"

#include "engine/core/World.h"

namespace fl {

const WorldObjects& CurrentObjects() {
  return World::Current().store();
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return World::Current().Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  return World::Current().Instantiate(original, position, rotation, parent);
}
void Destroy(Object* object, float delay) {
  World::Current().Destroy(object, delay);
}

}  // namespace fl
