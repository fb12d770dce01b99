#pragma once
// A named node of the scene: layer, active flag, a transform and an ordered list of components.
// Game objects belong to their world; create them with World::CreateObject or Instantiate and
// remove them with Destroy.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeCast.h"

namespace fl {

class World;

class GameObject final : public Object {
  FL_TYPE(GameObject, Object)
 public:
  std::string name;
  int layer = 0;

  ~GameObject() override;

  World& world() const { return *world_; }
  Transform& transform() const { return *transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Template objects held as assets never run handlers and are not found in the scene.
  bool isAsset() const { return isAsset_; }
  void SetActive(bool active);

  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticType()));
  }
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = TypeCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = TypeCast<T>(c.get())) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  Component* GetComponent(const TypeInfo& type) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first active object in the scene with this name, or null.
  static GameObject* Find(std::string_view name);

  static void Reflect(TypeBuilder<GameObject>& t) {
    t.Operation("SetActive", &GameObject::SetActive);
  }

 private:
  friend class World;
  friend class WorldObjects;
  friend class Transform;
  GameObject(World& world, std::string name, bool isAsset);
  void RefreshActive(bool parentActive);
  void RemoveComponent(Component* c);

  World* world_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isAsset_ = false;
  bool surviveLoads_ = false;
  bool hiddenAsset_ = false;  // a root kept out of World::AssetRoots
  size_t slot_ = 0;           // index in its list of the world's objects
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents(out);
  for (Transform* child : transform_->children())
    child->gameObject().GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace fl
