#pragma once
// Which bits of two values differ, folded into one word: zero means the very same numbers. Bit
// for bit, because a value unequal to itself (NaN) must not hide a change and a zero that
// changed its sign is no harm. Eight bytes at a time, because the kept world matrices and
// physics' look at every collider and body compare poses this way, often.
#include <cstdint>
#include <cstring>

#include "engine/core/Math.h"

namespace fl::bits {

inline uint64_t Load64(const void* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline uint32_t Load32(const void* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline uint64_t Differ(float a, float b) {
  return Load32(&a) ^ Load32(&b);
}
inline uint64_t Differ(const Vector3& a, const Vector3& b) {
  static_assert(sizeof(Vector3) == 12);
  return (Load64(&a.x) ^ Load64(&b.x)) | Differ(a.z, b.z);
}
inline uint64_t Differ(const Quaternion& a, const Quaternion& b) {
  static_assert(sizeof(Quaternion) == 16);
  const auto* pa = reinterpret_cast<const unsigned char*>(&a);
  const auto* pb = reinterpret_cast<const unsigned char*>(&b);
  return (Load64(pa) ^ Load64(pb)) | (Load64(pa + 8) ^ Load64(pb + 8));
}

}  // namespace fl::bits
