#pragma once
// A scene object found by its type and kept between frames. It is looked for again only once it
// is lost (its scene unloaded, its object deactivated), so it is always what a search of the
// scene by type would find, without a walk over every object each frame.
#include "engine/core/World.h"

template <class T>
class SceneFind {
 public:
  T* Get(const fl::World& world) {
    if (!found_ || !found_->gameObject().activeInHierarchy()) found_ = world.FindObjectOfType<T>();
    return found_.get();
  }

 private:
  fl::Ref<T> found_;
};
