#include "engine/physics/NodeWatch.h"

#include <cstring>

#include "engine/core/Transform.h"

namespace fl {

namespace {
// Bit for bit: a value that compares unequal to itself (NaN) must not hide a change, and a
// change of sign of a zero is no harm.
template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

NodeWatch::Change NodeWatch::Look(const Transform& node) {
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
    } else if (Same(link.position, t->localPosition) && Same(link.rotation, t->localRotation) &&
               Same(link.scale, t->localScale)) {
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
