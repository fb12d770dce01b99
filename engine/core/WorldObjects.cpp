#include "engine/core/WorldObjects.h"

#include <algorithm>

namespace fl {

GameObject& WorldObjects::Add(World& world, std::string name, bool asset) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(world, std::move(name), asset));
  GameObject& o = *owned;
  List& list = asset ? templates_.objects : scene_.objects;
  o.slot_ = list.size();
  list.push_back(std::move(owned));
  return o;
}

void WorldObjects::Release(GameObject& o) {
  Slots& slots = SlotsOf(o);
  slots.hole = std::min(slots.hole, o.slot_);
  slots.objects[o.slot_].reset();
}

void WorldObjects::Compact() {
  scene_.Compact();
  templates_.Compact();
}

void WorldObjects::Slots::Compact() {
  if (hole == kNoHole) return;
  const auto from = objects.begin() + std::ptrdiff_t(hole);
  objects.erase(std::remove_if(from, objects.end(), [](const auto& p) { return !p; }),
                objects.end());
  for (size_t i = hole; i < objects.size(); ++i)
    objects[i]->slot_ = i;
  hole = kNoHole;
}

void WorldObjects::ClearObjects() {
  scene_.objects.clear();
  templates_.objects.clear();
}

GameObject* WorldObjects::Find(std::string_view name) const {
  for (const auto& o : scene_.objects)
    if (o && o->activeInHierarchy() && o->name == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> WorldObjects::Roots() const {
  std::vector<GameObject*> roots;
  for (const auto& o : scene_.objects)
    if (o && !o->transform().parent()) roots.push_back(o.get());
  return roots;
}

std::vector<GameObject*> WorldObjects::AssetRoots() const {
  std::vector<GameObject*> roots;
  for (const auto& o : templates_.objects)
    if (o && !o->transform().parent() && !o->hiddenAsset_) roots.push_back(o.get());
  return roots;
}

}  // namespace fl
