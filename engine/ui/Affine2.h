#pragma once
// A map of the plane onto itself that keeps straight lines straight: p -> origin + x * p.x +
// y * p.y, where x and y are where the unit axes go. An interface element's rotation and scale
// about its pivot are one of these, and a whole branch of the interface is the product of the
// maps on the way down. Angles are degrees, counter-clockwise with y up (a positive turn about
// z, as Math.h has it).
#include <cmath>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace fl {

struct Affine2 {
  Vector2 x{1, 0};
  Vector2 y{0, 1};
  Vector2 origin{0, 0};

  Vector2 Apply(Vector2 p) const { return origin + x * p.x + y * p.y; }
  Vector2 ApplyToVector(Vector2 v) const { return x * v.x + y * v.y; }
  // This map after `inner`: (a * b).Apply(p) == a.Apply(b.Apply(p)).
  Affine2 operator*(const Affine2& inner) const {
    return {ApplyToVector(inner.x), ApplyToVector(inner.y), Apply(inner.origin)};
  }
  bool operator==(const Affine2&) const = default;

  float Determinant() const { return x.x * y.y - y.x * x.y; }
  // The map back. A map that flattens the plane (determinant 0) has none; it gives all zeros.
  Affine2 Inverse() const {
    const float det = Determinant();
    if (det == 0) return {{0, 0}, {0, 0}, {0, 0}};
    const Vector2 ix{y.y / det, -x.y / det};
    const Vector2 iy{-y.x / det, x.x / det};
    return {ix, iy, -(ix * origin.x + iy * origin.y)};
  }
  // The smallest upright rectangle around the image of `r`.
  Rect Bounds(const Rect& r) const {
    const Vector2 a = Apply(r.min()), b = Apply({r.x + r.width, r.y});
    const Vector2 c = Apply(r.max()), d = Apply({r.x, r.y + r.height});
    const Vector2 lo = glm::min(glm::min(a, b), glm::min(c, d));
    const Vector2 hi = glm::max(glm::max(a, b), glm::max(c, d));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }

  // Turns by `degrees` and scales by `scale` (first) while `pivot` stays where it is.
  static Affine2 About(Vector2 pivot, float degrees, Vector2 scale) {
    if (degrees == 0 && scale == Vector2(1, 1)) return {};
    const float c = std::cos(degrees * math::Deg2Rad), s = std::sin(degrees * math::Deg2Rad);
    Affine2 m{{c * scale.x, s * scale.x}, {-s * scale.y, c * scale.y}, {0, 0}};
    m.origin = pivot - m.ApplyToVector(pivot);
    return m;
  }
};

}  // namespace fl
