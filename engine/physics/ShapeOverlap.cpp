#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <btBulletCollisionCommon.h>

namespace fl {

namespace {

// A shape as a core and the radius it is grown by. Positions are taken from the first shape's
// origin, so that both shapes are measured close to where they are, as Bullet measures them.
struct Rounded {
  bool box = false;
  btVector3 from, to;  // segment (a point when equal)
  btVector3 center, half;
  btMatrix3x3 basis;  // box
  float radius = 0;
};

bool Describe(const btCollisionShape& shape, const btTransform& at, const btVector3& origin,
              Rounded& out) {
  const btVector3 center = at.getOrigin() - origin;
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      out.from = out.to = center;
      out.radius = static_cast<const btSphereShape&>(shape).getRadius();
      return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const btVector3 offset =
          at.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
      out.from = center - offset;
      out.to = center + offset;
      out.radius = capsule.getRadius();
      return true;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const auto& box = static_cast<const btBoxShape&>(shape);
      out.box = true;
      out.center = center;
      out.basis = at.getBasis();
      out.half = box.getHalfExtentsWithoutMargin();
      out.radius = box.getMargin();
      return true;
    }
    default:
      return false;
  }
}

float Clamp01(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}

float SegmentSegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                              const btVector3& q1) {
  // Closest points p0 + s dp and q0 + t dq. For a fixed s the best t is a projection; the
  // optimum over both is the lines' closest pair clamped to the segments, one side at a time.
  const btVector3 dp = p1 - p0, dq = q1 - q0, r = p0 - q0;
  const float a = dp.length2(), e = dq.length2(), f = dq.dot(r);
  constexpr float kPoint = 1e-12f;
  float s = 0, t = 0;
  if (a <= kPoint && e <= kPoint) return r.length2();
  if (a <= kPoint) {
    t = Clamp01(f / e);
  } else {
    const float c = dp.dot(r);
    if (e <= kPoint) {
      s = Clamp01(-c / a);
    } else {
      const float b = dp.dot(dq);
      const float denom = a * e - b * b;
      // Parallel segments: every s is as good on the lines; the clamping below finds the pair.
      s = denom > 1e-6f * a * e ? Clamp01((b * f - c * e) / denom) : 0;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
      }
    }
  }
  return (r + dp * s - dq * t).length2();
}

float PointBoxDistance2(const btVector3& p, const btVector3& half) {
  float d2 = 0;
  for (int i = 0; i < 3; ++i) {
    const float outside = std::abs(p[i]) - half[i];
    if (outside > 0) d2 += outside * outside;
  }
  return d2;
}

// Segment a + t d, t in [0, 1], against the box [-half, half]. Along the segment the squared
// distance is a sum of one convex piece per axis, each zero inside the slab and quadratic
// outside, so it is a convex quadratic between the points where the segment crosses a slab's
// faces: the minimum is the clamped vertex of one of those pieces.
float SegmentBoxDistance2(const btVector3& a, const btVector3& b, const btVector3& half) {
  const btVector3 d = b - a;
  float breaks[8] = {0, 1};  // 0, where the segment crosses faces, 1
  int n = 2;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (float face : {-half[i], half[i]}) {
      const float t = (face - a[i]) / d[i];
      if (!(t > 0 && t < 1)) continue;
      int k = n++;  // kept in order as they come: there are six at most
      for (; breaks[k - 1] > t; --k)
        breaks[k] = breaks[k - 1];
      breaks[k] = t;
    }
  }
  float best = std::numeric_limits<float>::max();
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = breaks[k], t1 = breaks[k + 1];
    const btVector3 mid = a + d * (0.5f * (t0 + t1));
    // Sum over the axes outside their slab of (c + t d)^2, c the start's offset from the face.
    float qa = 0, qb = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(mid[i]) <= half[i]) continue;
      const float c = a[i] - std::copysign(half[i], mid[i]);
      qa += d[i] * d[i];
      qb += c * d[i];
    }
    const float t = qa > 0 ? std::clamp(-qb / qa, t0, t1) : t0;
    best = std::min(best, PointBoxDistance2(a + d * t, half));
  }
  return best;
}

float SegmentBoxDistance2(const Rounded& segment, const Rounded& box) {
  // Into the box's frame: the transpose of a rotation is its inverse.
  return SegmentBoxDistance2((segment.from - box.center) * box.basis,
                             (segment.to - box.center) * box.basis, box.half);
}

// Two boxes: the separating axes give a lower bound of the cores' distance and tell whether
// they intersect; in between (cores apart but within the radii) only a distance algorithm knows.
Overlap BoxBoxOverlap(const Rounded& a, const Rounded& b, float radii, float band) {
  const btMatrix3x3 rotation = a.basis.transposeTimes(b.basis);  // b's axes in a's frame
  const btVector3 offset = (b.center - a.center) * a.basis;
  float widest = -std::numeric_limits<float>::max();
  auto axis = [&](const btVector3& l) {
    const float length = l.length();
    if (length < 1e-6f) return;  // parallel edges: their cross product is no axis
    float reach = 0;
    for (int i = 0; i < 3; ++i)
      reach += std::abs(l[i]) * a.half[i] + std::abs(l.dot(rotation.getColumn(i))) * b.half[i];
    widest = std::max(widest, (std::abs(l.dot(offset)) - reach) / length);
  };
  const btVector3 unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    axis(unit[i]);
    axis(rotation.getColumn(i));
    for (int j = 0; j < 3; ++j)
      axis(unit[i].cross(rotation.getColumn(j)));
  }
  if (widest > radii + band) return Overlap::Apart;
  if (widest < -band) return Overlap::Touching;
  return Overlap::Unsure;
}

}  // namespace

Overlap ShapeOverlap(const btCollisionShape& a, const btTransform& atA, const btCollisionShape& b,
                     const btTransform& atB, float unsureBand) {
  const btVector3& origin = atA.getOrigin();
  Rounded ra, rb;
  if (!Describe(a, atA, origin, ra) || !Describe(b, atB, origin, rb)) return Overlap::Unsure;
  const float radii = ra.radius + rb.radius;
  if (ra.box && rb.box) return BoxBoxOverlap(ra, rb, radii, unsureBand);
  const float d2 = ra.box   ? SegmentBoxDistance2(rb, ra)
                   : rb.box ? SegmentBoxDistance2(ra, rb)
                            : SegmentSegmentDistance2(ra.from, ra.to, rb.from, rb.to);
  const float far = radii + unsureBand, near = radii - unsureBand;
  if (d2 > far * far) return Overlap::Apart;
  if (near > 0 && d2 < near * near) return Overlap::Touching;
  return Overlap::Unsure;
}

}  // namespace fl
