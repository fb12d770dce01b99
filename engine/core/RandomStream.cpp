#include "engine/core/RandomStream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fl {
namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
}  // namespace

int RandomStream::Range(int min, int max) {
  if (max <= min) return min;
  // Up to 2^32 - 1 values, so the span fits the 64-bit arithmetic below.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  constexpr uint64_t kDraws = uint64_t{1} << 32;
  // Throw away the top sliver of draws that would make the low values a little more likely.
  const uint64_t limit = kDraws - kDraws % span;
  uint64_t draw;
  do {
    draw = Next();
  } while (draw >= limit);
  return static_cast<int>(min + static_cast<int64_t>(draw % span));
}

float RandomStream::Value() {
  // 24 bits is all a float in [0, 1] can tell apart; dividing by the largest such value makes
  // both 0 and 1 reachable.
  constexpr float kLargest = float((1u << 24) - 1);
  return static_cast<float>(Next() >> 8) / kLargest;
}

float RandomStream::Range(float min, float max) {
  const float t = Value();
  // This form hits both ends exactly and cannot overflow for ranges wider than FLT_MAX.
  const float v = min * (1.0f - t) + max * t;
  // Rounding in between could still step a hair outside the range.
  return min <= max ? math::Clamp(v, min, max) : math::Clamp(v, max, min);
}

Vector3 RandomStream::OnUnitSphere() {
  // Archimedes: the height on a sphere is uniform for a uniform point on its surface.
  const float z = Range(-1.0f, 1.0f);
  const float around = kTwoPi * Value();
  const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return glm::normalize(Vector3(ring * std::cos(around), ring * std::sin(around), z));
}

Vector3 RandomStream::InsideUnitSphere() {
  // Rejection from the cube keeps it uniform and never lets the length exceed 1; on average
  // fewer than two tries.
  for (;;) {
    const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Quaternion RandomStream::Rotation() {
  // Shoemake's construction: a uniform point on the 4D unit sphere, built from two uniform
  // circles whose radii split the length so the density is even.
  const float u = Value();
  const float a = kTwoPi * Value();
  const float b = kTwoPi * Value();
  const float r1 = std::sqrt(1.0f - u), r2 = std::sqrt(u);
  return glm::normalize(
      Quaternion(r2 * std::cos(b), r1 * std::sin(a), r1 * std::cos(a), r2 * std::sin(b)));
}

}  // namespace fl
