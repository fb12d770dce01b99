#pragma once
// Tells cheaply whether a node's world pose can have changed since it was last looked at. It
// keeps a copy of the local pose of the node and of each node up its parent chain and compares
// them: a few numbers per level of a shallow chain, where working the pose out again takes a
// matrix product per level. Physics looks at every collider and body before each step and each
// query, and most colliders of a level never move.
#include <array>

#include "engine/core/Math.h"

namespace fl {

class Transform;

class NodeWatch {
 public:
  enum class Change {
    None,   // the same chain of nodes with the same local poses: the same world pose
    Pose,   // the same chain, some local pose differs
    Chain,  // first look, or the parents are others now
  };
  Change Look(const Transform& node);

 private:
  // A chain deeper than this is never remembered: it reads as changed at every look.
  static constexpr int kMaxDepth = 4;
  struct Link {
    const Transform* node = nullptr;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
    bool Holds(const Transform& node) const;  // the node's local pose is still this one
  };
  std::array<Link, kMaxDepth> links_;
  int depth_ = -1;  // links in use; -1 until a chain has been remembered
};

}  // namespace fl
