#include "engine/physics/NodeWatch.h"

#include <bit>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"

namespace fl {

namespace {
// Bit for bit: a value that compares unequal to itself (NaN) must not hide a change, and a
// change of sign of a zero is no harm.
template <int N>
bool Same(const float* a, const float* b) {
  uint32_t differ = 0;
  for (int i = 0; i < N; ++i)
    differ |= std::bit_cast<uint32_t>(a[i]) ^ std::bit_cast<uint32_t>(b[i]);
  return differ == 0;
}
bool Same(const Vector3& a, const Vector3& b) {
  return Same<3>(glm::value_ptr(a), glm::value_ptr(b));
}
bool Same(const Quaternion& a, const Quaternion& b) {
  return Same<4>(glm::value_ptr(a), glm::value_ptr(b));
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
