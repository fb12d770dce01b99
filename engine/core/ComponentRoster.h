#pragma once
// The components of one kind on a world's scene objects, for a system that reads a rare kind
// every frame without walking every object of the scene. A component joins the first time it
// turns live and stays until it is removed, so the roster holds what a walk over the scene's
// objects would find: a member may be disabled, under an inactive object or on its way out, and
// a reader checks what it needs. The order is not that of the scene.
//
// A kind that keeps a roster holds its place on it, joins in its LiveChanged and leaves in its
// destructor (a component made without an object, by its type record, never joined):
//   ComponentRoster<Kind>::Place place_;
//   void LiveChanged(bool live) override { if (live) ComponentRoster<Kind>::Join(*this, place_); }
//   ~Kind() override { ComponentRoster<Kind>::Leave(*this, place_); }
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace fl {

template <class T>
class ComponentRoster final : public WorldSystem {
 public:
  explicit ComponentRoster(World&) {}

  // Which world's roster a component is on, if any.
  class Place {
    friend class ComponentRoster;
    World* world_ = nullptr;
  };

  // Adds `c` to its world's roster, once; template objects never join.
  static void Join(T& c, Place& place) {
    GameObject& o = c.gameObject();
    if (place.world_ || o.isAsset()) return;
    place.world_ = &o.world();
    place.world_->template AddSystem<ComponentRoster>().members_.push_back(&c);
  }
  static void Leave(T& c, Place& place) {
    if (!place.world_) return;
    if (auto* roster = place.world_->template GetSystem<ComponentRoster>())
      std::erase(roster->members_, &c);
    place.world_ = nullptr;
  }
  // The roster of `world`; null while none of the kind has joined.
  static const ComponentRoster* Of(const World& world) {
    return world.template GetSystem<ComponentRoster>();
  }

  const std::vector<T*>& members() const { return members_; }

 private:
  std::vector<T*> members_;
};

}  // namespace fl
