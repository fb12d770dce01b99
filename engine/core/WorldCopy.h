#pragma once
// Copies of a hierarchy, as Instantiate and the content loader make them.
//
// A copy has the original's objects (names, layers, active flags) and their components in the
// same order, every reflected field copied, and `map` learns each original's copy. Instance
// makes a finished copy: it points the references that lead into the original at the copy's
// own parts and wakes the copy through a build. Hierarchy does neither, for a build under way
// that decides both itself.
#include "engine/core/Math.h"

namespace fl {

class GameObject;
class RemapTable;
class Transform;
class World;

class WorldCopy {
 public:
  struct Pose {
    Vector3 position;
    Quaternion rotation;
  };
  // A copy of `original` below `parent`, placed at `pose` (if any) before its handlers wake.
  static GameObject* Instance(World& world, const GameObject& original, Transform* parent,
                              const Pose* pose);
  static GameObject* Hierarchy(World& world, const GameObject& original, Transform* parent,
                               bool asAsset, RemapTable& map);

 private:
  // Hierarchy's walk, once the remap table has room for the whole copy.
  static GameObject* Tree(World& world, const GameObject& src, Transform* parent, bool asAsset,
                          RemapTable& map);
};

}  // namespace fl
