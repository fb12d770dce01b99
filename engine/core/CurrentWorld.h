#pragma once
// Shorthands for game code on the current world (World::Current): copying, destroying and
// finding objects. They need the world's objects only, so this brings in the object store and
// not the frame, its systems or its clock.
#include <vector>

#include "engine/core/WorldObjects.h"

namespace fl {

// The current world's objects.
const WorldObjects& CurrentObjects();

// World::Instantiate and World::Destroy on the current world.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
void Destroy(Object* object, float delay = 0);

template <class T>
T* FindObjectOfType() {
  return CurrentObjects().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  return CurrentObjects().FindObjectsOfType<T>();
}

}  // namespace fl
