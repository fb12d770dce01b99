#include "engine/physics/NodeWatch.h"

#include <bit>
#include <cstdint>

#include "engine/core/Transform.h"

namespace fl {

namespace {
uint32_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}
}  // namespace

// Bit for bit: a value that compares unequal to itself (NaN) must not hide a change, and a
// change of sign of a zero is no harm.
inline bool NodeWatch::Link::Holds(const Transform& t) const {
  const Vector3& p = t.localPosition;
  const Quaternion& r = t.localRotation;
  const Vector3& s = t.localScale;
  const uint32_t differ = (Bits(position.x) ^ Bits(p.x)) | (Bits(position.y) ^ Bits(p.y)) |
                          (Bits(position.z) ^ Bits(p.z)) | (Bits(rotation.x) ^ Bits(r.x)) |
                          (Bits(rotation.y) ^ Bits(r.y)) | (Bits(rotation.z) ^ Bits(r.z)) |
                          (Bits(rotation.w) ^ Bits(r.w)) | (Bits(scale.x) ^ Bits(s.x)) |
                          (Bits(scale.y) ^ Bits(s.y)) | (Bits(scale.z) ^ Bits(s.z));
  return differ == 0;
}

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
