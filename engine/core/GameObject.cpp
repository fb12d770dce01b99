#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

FL_DEFINE_TYPE(GameObject)

GameObject::GameObject(World& world, std::string n, bool isAsset)
    : name(std::move(n)), world_(&world), isAsset_(isAsset) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_->parent();
  RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = !isAsset_ && activeSelf_ && parentActive;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    world_->ActiveChanged(*this, now);
  }
  // Handlers may re-parent or add children while we walk; walk a snapshot.
  const std::vector<Transform*> children = transform_->children();
  for (Transform* c : children)
    if (c->parent() == transform_) c->gameObject().RefreshActive(activeInHierarchy_);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    Log::Error("Cannot add the abstract component type " + type.name);
    return nullptr;
  }
  std::unique_ptr<Component> c = type.create();
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (!transform_) transform_ = dynamic_cast<Transform*>(raw);
  world_->ComponentAdded(*raw);
  return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (c->Type().IsA(type)) return c.get();
  return nullptr;
}

void GameObject::RemoveComponent(Component* c) {
  std::erase_if(components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

GameObject* GameObject::Find(std::string_view name) {
  return World::Current().Find(name);
}

}  // namespace fl
