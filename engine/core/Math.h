#pragma once
// The engine's vector and rotation vocabulary. The world is left-handed: +x right, +y up,
// +z forward. Gameplay code thinks in degrees, so every angle that crosses this API is in
// degrees; radians stay inside glm.
//
// Euler angles are applied about z first, then x, then y, i.e.
//   Euler(x, y, z) == AngleAxis(y, Y) * AngleAxis(x, X) * AngleAxis(z, Z)
// so a yaw of 90 degrees turns forward (0, 0, 1) into right (1, 0, 0), and a pitch of 90
// degrees turns forward into down (0, -1, 0).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace fl {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  // Channel by channel, alpha included: a tint over a colour.
  friend Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
};

namespace math {

inline constexpr float Deg2Rad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float Rad2Deg = 180.0f / std::numbers::pi_v<float>;

// A NaN value passes through unchanged.
float Clamp(float v, float lo, float hi);
float Clamp01(float v);

// All interpolations clamp t to [0, 1], so an overshooting timer never overshoots the value.
float Lerp(float a, float b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Color Lerp(const Color& a, const Color& b, float t);  // every channel, alpha included
// Takes the shorter way round whichever sign the quaternions carry; the result is unit length.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

// Steps towards the target by at most the given amount and lands exactly on it when it is
// within the step, so callers can compare against the target to know they have arrived.
// A negative step moves away.
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// The angle of the rotation that takes a to b, in degrees, 0..180.
float Angle(const Quaternion& a, const Quaternion& b);
// The axis need not be unit length; a zero axis gives the identity.
Quaternion AngleAxis(float degrees, const Vector3& axis);
// z, then x, then y (see the top of this file).
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// One of Euler's turns: `degrees` about the x (0), y (1) or z (2) axis. Euler(x, y, z) is exactly
// AxisTurn(y, 1) * AxisTurn(x, 0) * AxisTurn(z, 2), so code that keeps the turns of angles that
// did not change (EulerCache) rebuilds the same rotation bit for bit. Inline, since animators
// turn bones through here every frame and a constant axis leaves only the sine and cosine.
inline Quaternion AxisTurn(float degrees, int axis) {
  // The axes are unit already, and normalising one gives it back bit for bit.
  Vector3 unit(0);
  unit[axis] = 1;
  return glm::angleAxis(degrees * Deg2Rad, unit);
}
// The angles that Euler turns back into q, each in [0, 360). x comes out in [0, 90] or
// [270, 360); looking straight up or down (x of 90 or 270) the whole turn goes into y and z is 0.
Vector3 EulerAngles(const Quaternion& q);
// The rotation that takes +z onto forward and +y as close to up as it can while staying at
// right angles to forward. A zero forward gives the identity; a forward parallel to up (or a
// zero up) gives the shortest turn from +z onto forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0});

// Eases in and out between from and to (cubic Hermite), with t clamped to [0, 1].
float SmoothStep(float from, float to, float t);

// Nearest whole number, halves to even: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2. NaN and infinities
// come back unchanged.
float Round(float v);
// The int versions round the same way, give 0 for NaN and saturate at the int limits instead
// of overflowing, so a wild float never becomes undefined behaviour.
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);

// a + b, held at the int limits instead of overflowing (money and level counters).
int AddSaturated(int a, int b);

// t wrapped into [0, length); a length that is not positive gives 0.
float Repeat(float t, float length);
// The shortest signed turn from current to target, in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

// Equal within a relative tolerance of 1e-6, or an absolute 1e-6 for values below 1, so
// results of a few float operations still compare equal. NaN never does.
bool Approximately(float a, float b);

}  // namespace math
}  // namespace fl
