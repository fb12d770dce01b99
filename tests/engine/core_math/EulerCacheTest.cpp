#include "engine/core/EulerCache.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

namespace fl {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool SameBits(const Quaternion& a, const Quaternion& b) {
  for (int i = 0; i < 4; ++i)
    if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
  return true;
}

TEST(EulerCache, GivesEulersRotationBitForBitWhicheverAxesChange) {
  // One cache through a run of angles, as a bone sees them frame after frame.
  const Vector3 steps[] = {
      {14, -8, 0},         // the first call
      {14, -7.5f, 0},      // one axis moves
      {14, -7.5f, 0},      // nothing moves
      {20, -7.5f, 10},     // two axes move
      {-50, 40, -10},      // all three
      {-50, 40, -0.0f},    // -0 and 0 are told apart...
      {-50, 40, 0},        // ...and back
      {kNaN, 40, 0},       // garbage in one axis
      {kNaN, 40, 0},       //   held
      {-50, 40, 0},        //   and gone again
      {kInf, -kInf, 720},  // out of range
      {0, 0, 0},
  };
  EulerCache cache;
  for (const Vector3& d : steps) {
    SCOPED_TRACE(testing::Message() << "(" << d.x << ", " << d.y << ", " << d.z << ")");
    Quaternion turned(0, 0, 0, 0);
    cache.Rotation(d, turned);
    EXPECT_TRUE(SameBits(turned, math::Euler(d)));
  }
}

}  // namespace
}  // namespace fl
