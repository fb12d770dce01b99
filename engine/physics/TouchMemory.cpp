#include "engine/physics/TouchMemory.h"

#include <algorithm>
#include <bit>
#include <tuple>

#include <btBulletCollisionCommon.h>

#include "engine/physics/ClosestPointsTouch.h"

namespace fl {

namespace {
// Enough for the trigger pairs of a busy level; more only grows the lists once.
constexpr size_t kReserved = 64;

uint32_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}
}  // namespace

TouchMemory::TouchMemory() {
  entries_.reserve(kReserved);
  next_.reserve(kReserved);
}

TouchMemory::Side TouchMemory::SideOf(const Part& p) {
  Side s;
  s.serial = p.serial;
  s.child = p.wrapper.m_index;
  s.shape = uint32_t(p.shape.kind) << 8 | uint32_t(p.shape.axis & 0xff);
  auto* out = s.numbers.begin();
  for (int i = 0; i < 3; ++i)
    *out++ = Bits(p.shape.size[i]);
  const btTransform& pose = p.wrapper.getWorldTransform();
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      *out++ = Bits(pose.getBasis()[row][col]);
  for (int i = 0; i < 3; ++i)
    *out++ = Bits(pose.getOrigin()[i]);
  // Bullet sizes the pair's manifold from the object's whole shape, not the part's.
  const btCollisionShape& whole = *p.wrapper.getCollisionObject()->getCollisionShape();
  *out++ = Bits(whole.getContactBreakingThreshold(gContactBreakingThreshold));
  return s;
}

bool TouchMemory::Before(const Entry& x, const Entry& y) {
  return std::tie(x.a.serial, x.a.child, x.b.serial, x.b.child) <
         std::tie(y.a.serial, y.a.child, y.b.serial, y.b.child);
}

bool TouchMemory::SamePair(const Entry& x, const Entry& y) {
  return !Before(x, y) && !Before(y, x);
}

bool TouchMemory::SameInputs(const Entry& x, const Entry& y) {
  return x.a.shape == y.a.shape && x.b.shape == y.b.shape && x.a.numbers == y.a.numbers &&
         x.b.numbers == y.b.numbers;
}

bool TouchMemory::Touch(btDispatcher& dispatcher, const btDispatcherInfo& info, const Part& a,
                        const Part& b) {
  Entry asked;
  asked.a = SideOf(a);
  asked.b = SideOf(b);
  const auto known = std::lower_bound(entries_.begin(), entries_.end(), asked, Before);
  if (known != entries_.end() && SamePair(*known, asked) && SameInputs(*known, asked)) {
    asked.touching = known->touching;
  } else {
    asked.touching = ClosestPointsTouch(dispatcher, info, a.wrapper, b.wrapper);
    ++asks_;
  }
  next_.push_back(asked);
  return asked.touching;
}

void TouchMemory::EndStep() {
  std::sort(next_.begin(), next_.end(), Before);
  entries_.swap(next_);
  next_.clear();
}

void TouchMemory::Forget(uint64_t serial) {
  auto involves = [serial](const Entry& e) { return e.a.serial == serial || e.b.serial == serial; };
  std::erase_if(entries_, involves);
  std::erase_if(next_, involves);
}

void TouchMemory::Clear() {
  entries_.clear();
  next_.clear();
}

}  // namespace fl
