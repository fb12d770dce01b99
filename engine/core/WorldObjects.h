#pragma once
// The objects of one world: its scene objects and its template assets, each list in creation
// order with every object knowing its slot in it, and the other assets the world owns
// (materials), kept for its whole life.
//
// Removing an object empties its slot, so walks under way (a frame's, a removal's) keep their
// indexes and skip the empty ones. Compact closes the gaps later, from the lowest slot emptied
// since the last compaction on: the objects before it keep theirs. Finding walks the scene in
// creation order and sees only objects active in the hierarchy.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace fl {

class World;

class WorldObjects {
 public:
  using List = std::vector<std::unique_ptr<GameObject>>;

  // A new object of `world` with no component yet, in the next slot of its list.
  GameObject& Add(World& world, std::string name, bool asset);
  // Deletes `object` and empties its slot.
  void Release(GameObject& object);
  void Compact();
  // Deletes every game object, the scene's first; the other assets stay.
  void ClearObjects();
  void ClearOtherAssets() { others_.clear(); }

  template <class T>
  T* Adopt(std::unique_ptr<T> asset) {
    T* raw = asset.get();
    others_.push_back(std::move(asset));
    return raw;
  }

  // Scene objects by slot, null where one was removed since the last compaction.
  const List& scene() const { return scene_.objects; }
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : scene_.objects) {
      if (!o || !o->activeInHierarchy()) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : scene_.objects)
      if (o && o->activeInHierarchy()) o->GetComponents(out);
    return out;
  }
  // Root objects of the scene, in the order they were created.
  std::vector<GameObject*> Roots() const;
  // Root objects of the template assets, hidden ones left out.
  std::vector<GameObject*> AssetRoots() const;

 private:
  static constexpr size_t kNoHole = SIZE_MAX;
  struct Slots {
    List objects;
    size_t hole = kNoHole;  // the lowest slot emptied since the last compaction
    void Compact();
  };
  Slots& SlotsOf(const GameObject& o) { return o.isAsset() ? templates_ : scene_; }

  Slots scene_;
  Slots templates_;
  std::vector<std::unique_ptr<Object>> others_;
};

}  // namespace fl
