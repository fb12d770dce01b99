#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fl::math {
namespace {

// Quaternion's constructor takes w first.
const Quaternion kIdentity(1, 0, 0, 0);

// The int conversions share this so none of them can hit the undefined float-to-int overflow.
int SaturateToInt(float whole) {
  // 2^31 is exactly representable as a float; INT_MAX is not.
  constexpr float kTwoPow31 = 2147483648.0f;
  if (std::isnan(whole)) return 0;
  if (whole >= kTwoPow31) return std::numeric_limits<int>::max();
  if (whole <= -kTwoPow31) return std::numeric_limits<int>::min();
  return static_cast<int>(whole);
}

// Unit length copy of v. Dividing by the largest component first keeps tiny and huge vectors
// from underflowing or overflowing the squared length. False for zero, NaN or infinite input.
bool TryNormalize(const Vector3& v, Vector3& out) {
  const float biggest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
  if (!(biggest > 0) || !std::isfinite(biggest)) return false;
  const Vector3 scaled = v / biggest;
  out = scaled / glm::length(scaled);
  // A NaN component can hide from std::max; it cannot hide from a sum.
  return std::isfinite(out.x + out.y + out.z);
}

// The shortest turn that takes +z onto the unit vector to.
Quaternion FromForward(const Vector3& to) {
  // (1 + cos, sin * axis) is the half-angle quaternion scaled by 2 cos(angle / 2), so
  // normalising it gives the turn without any trigonometry.
  const Quaternion q(1.0f + to.z, -to.y, to.x, 0.0f);
  // Only exactly backwards leaves no axis; a half turn about y then does the job.
  if (glm::length(q) < 1e-6f) return Quaternion(0, 0, 1, 0);
  return glm::normalize(q);
}

// Slerp without the clamp on t, so RotateTowards can also turn away with a negative step.
Quaternion SlerpUnclamped(const Quaternion& from, const Quaternion& to, float t) {
  const Quaternion a = glm::normalize(from);
  Quaternion b = glm::normalize(to);
  // q and -q are the same rotation; pick the one on a's side so we take the short way.
  if (glm::dot(a, b) < 0) b = -b;
  // The angle between the two on the 4D sphere (half the turn between them); atan2 of chord
  // lengths stays accurate for nearly equal quaternions where acos of the dot product does not.
  const float theta = 2.0f * std::atan2(glm::length(a - b), glm::length(a + b));
  if (theta < 1e-4f) return glm::normalize(a * (1.0f - t) + b * t);
  const float s = std::sin(theta);
  return glm::normalize(a * (std::sin((1.0f - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

double WrapDegrees(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0) d += 360.0;
  if (d >= 360.0 || d == 0) d = 0;  // also turns -0 into 0
  return d;
}

}  // namespace

float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * Clamp01(t);
}

Color Lerp(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

float MoveTowards(float current, float target, float maxDelta) {
  const float d = target - current;
  if (d == 0 || std::abs(d) <= maxDelta) return target;
  return current + (d > 0 ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  const Vector3 d = target - current;
  const float distance = glm::length(d);
  if (distance == 0 || distance <= maxDistance) return target;
  return current + d * (maxDistance / distance);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0 || angle <= maxDegrees) return to;
  // Slerp moves through the angle at a constant rate, so this fraction is exactly the step.
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

float Angle(const Quaternion& a, const Quaternion& b) {
  const Quaternion d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  // abs(w) folds q and -q together, which keeps the answer in 0..180.
  const float halfAngle = std::atan2(glm::length(Vector3(d.x, d.y, d.z)), std::abs(d.w));
  return 2.0f * halfAngle * Rad2Deg;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 unit;
  if (!TryNormalize(axis, unit)) return kIdentity;
  return glm::angleAxis(degrees * Deg2Rad, unit);
}

Quaternion Euler(const Vector3& degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

Quaternion Euler(float x, float y, float z) {
  return AxisTurn(y, 1) * AxisTurn(x, 0) * AxisTurn(z, 2);
}

Vector3 EulerAngles(const Quaternion& q) {
  // Work in double: near straight up or down the angles come from small differences.
  const double len =
      std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
  if (!(len > 0) || !std::isfinite(len)) return {0, 0, 0};
  const double w = q.w / len, x = q.x / len, y = q.y / len, z = q.z / len;
  // The rotation matrix entries we need; m[row][col], acting on column vectors.
  const double m00 = 1 - 2 * (y * y + z * z), m01 = 2 * (x * y - w * z), m02 = 2 * (x * z + w * y);
  const double m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
  const double m20 = 2 * (x * z - w * y), m21 = 2 * (y * z + w * x), m22 = 1 - 2 * (x * x + y * y);

  // For Ry(b) * Rx(a) * Rz(c): m12 = -sin a, (m10, m11) = cos a * (sin c, cos c).
  const double cosPitch = std::hypot(m10, m11);
  const double pitch = std::atan2(-m12, cosPitch);
  // Straight up or down, z and y turn about the same axis; give it all to y. A float
  // quaternion built straight up leaves cosPitch at a few 1e-7, hence the margin.
  const double roll = cosPitch > 1e-5 ? std::atan2(m10, m11) : 0.0;
  // Solve y from the pitch and roll we settled on rather than from two entries alone, so the
  // three angles always rebuild q even when the roll above is poorly conditioned.
  const double sa = std::sin(pitch), ca = std::cos(pitch);
  const double sc = std::sin(roll), cc = std::cos(roll);
  const double sinYaw = sa * (m00 * sc + m01 * cc) + ca * m02;
  const double cosYaw = sa * (m20 * sc + m21 * cc) + ca * m22;
  const double yaw = std::atan2(sinYaw, cosYaw);

  const double toDeg = 180.0 / std::numbers::pi;
  Vector3 out(static_cast<float>(WrapDegrees(pitch * toDeg)),
              static_cast<float>(WrapDegrees(yaw * toDeg)),
              static_cast<float>(WrapDegrees(roll * toDeg)));
  // Just under 360 in double can round up to 360 in float.
  for (int i = 0; i < 3; ++i) {
    if (out[i] >= 360.0f) out[i] = 0.0f;
  }
  return out;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f;
  if (!TryNormalize(forward, f)) return kIdentity;
  Vector3 u;
  if (!TryNormalize(up, u)) return FromForward(f);
  // +x = +y cross +z; any other order would mirror the basis.
  const Vector3 side = glm::cross(u, f);
  const float sideLength = glm::length(side);
  if (sideLength < 1e-6f) return FromForward(f);
  const Vector3 right = side / sideLength;
  const Vector3 trueUp = glm::cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}

float Round(float v) {
  if (!std::isfinite(v)) return v;
  const float down = std::floor(v);
  // Exact: the fractional part of a float is always representable.
  const float fraction = v - down;
  if (fraction < 0.5f) return down;
  if (fraction > 0.5f) return down + 1.0f;
  return std::fmod(down, 2.0f) == 0 ? down : down + 1.0f;
}

int RoundToInt(float v) {
  return SaturateToInt(Round(v));
}
int AddSaturated(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
int FloorToInt(float v) {
  return SaturateToInt(std::floor(v));
}
int CeilToInt(float v) {
  return SaturateToInt(std::ceil(v));
}

float Repeat(float t, float length) {
  if (!(length > 0)) return 0;
  float r = std::fmod(t, length);
  if (r < 0) r += length;
  // A tiny negative r plus length can round up to length itself.
  if (r >= length) r = 0;
  return r;
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

bool Approximately(float a, float b) {
  if (a == b) return true;
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  const float scale = std::max({1.0f, std::abs(a), std::abs(b)});
  return std::abs(a - b) <= 1e-6f * scale;
}

}  // namespace fl::math
