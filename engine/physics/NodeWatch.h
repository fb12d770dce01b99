#pragma once
// Tells cheaply whether a node's world pose can have changed since it was last looked at. It
// keeps a copy of the local pose of the node and of each node up its parent chain and compares
// them: a few numbers per level of a shallow chain, where working the pose out again takes a
// matrix product per level. Physics looks at every collider and body before each step and each
// query, and most colliders of a level never move, so the look is inline and its numbers sit
// together: the depth beside the first link, each link one node's pose.
#include <array>

#include "engine/core/BitDifference.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace fl {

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
    // The node's local pose is still this one, bit for bit.
    bool Holds(const Transform& node) const;
  };
  int depth_ = -1;  // links in use; -1 until a chain has been remembered
  std::array<Link, kMaxDepth> links_;
};

inline bool NodeWatch::Link::Holds(const Transform& t) const {
  return (bits::Differ(position, t.localPosition) | bits::Differ(rotation, t.localRotation) |
          bits::Differ(scale, t.localScale)) == 0;
}

inline NodeWatch::Change NodeWatch::Look(const Transform& node) {
  Change change = Change::None;
  int depth = 0;
  for (const Transform* t = &node; t; t = t->parent(), ++depth) {
    if (depth == kMaxDepth) {
      depth_ = -1;
      return Change::Chain;
    }
    Link& link = links_[size_t(depth)];
    if (depth >= depth_ || link.node != t) {
      change = Change::Chain;
    } else if (link.Holds(*t)) {
      continue;
    } else if (change == Change::None) {
      change = Change::Pose;
    }
    link = {t, t->localPosition, t->localRotation, t->localScale};
  }
  if (depth != depth_) change = Change::Chain;
  depth_ = depth;
  return change;
}

}  // namespace fl
