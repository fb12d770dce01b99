#pragma once
// Curves for motion that is only looked at: a label popping, a cone squashing, the view kicking,
// a coin flying. Each takes the share u of its run, from 0 to 1 (held there outside), so one run
// of any length reads the same.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace fl::ease {

inline float Share(float u) {
  return std::clamp(u, 0.0f, 1.0f);
}

// Fast away, soft into the end.
inline float OutCubic(float u) {
  const float v = 1 - Share(u);
  return 1 - v * v * v;
}

// Slow away, fast into the end: drawn in, as a coin into a purse.
inline float InQuad(float u) {
  u = Share(u);
  return u * u;
}

// A pop: 0 at both ends, up to 1 quickly (at u = 1 - √½, about 0.29) and back down softly, with
// no jolt at the end, so whatever it swells comes to rest where it started.
inline float Punch(float u) {
  u = Share(u);
  if (u <= 0 || u >= 1) return 0;  // exactly, where a sine of π in floats is not
  const float v = 1 - u;
  return std::sin(3.14159265f * (1 - v * v));
}

// A wobble that dies away: 1 at the start, swinging through `halfSwings` half-swings (1.5 goes
// down through 0 to a little under it and back), and 0 at the end, landing softly.
inline float Wobble(float u, float halfSwings) {
  u = Share(u);
  const float v = 1 - u;
  return v * v * std::cos(3.14159265f * halfSwings * u);
}

// An interface element's scale `rest` swollen by the share `by` of its size across and up; its
// depth plays no part in the interface and is left as it is.
inline Vector3 Swollen(const Vector3& rest, float by) {
  return {rest.x * (1 + by), rest.y * (1 + by), rest.z};
}

}  // namespace fl::ease
