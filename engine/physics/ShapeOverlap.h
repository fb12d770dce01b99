#pragma once
// Whether two collider shapes touch, worked out from their geometry rather than by Bullet's
// closest-points algorithms (GJK, and EPA once the shapes overlap, which a trigger pair usually
// does): a trigger only needs yes or no, never how deep or where.
//
// It answers for the shapes as Bullet has them, margins included. Every shape we build is a core
// grown by a radius: a sphere is a point grown by its radius, a capsule a segment grown by its
// radius, and a box keeps its margin inside, so it is its half extents shrunk by the margin and
// grown back by a ball of the margin (rounded edges and corners). Two such shapes touch when
// their cores are no further apart than the two radii together. Internal.
#include <cstdint>

#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace fl {

enum class Overlap : uint8_t {
  Apart,
  Touching,
  // Shapes this test does not decide, or surfaces so near touching that rounding could tip the
  // answer either way: ask Bullet.
  Unsure,
};

// Gaps between the surfaces (or depths) up to this are Unsure. Rounding moves the place where
// Bullet's answer flips by far less than a micrometre on our shapes, even a few hundred metres
// out; a tenth of a millimetre leaves room to spare and still hands Bullet hardly a pose. Shapes
// that rest exactly on each other, as units on a floor do, always fall in it.
inline constexpr float kOverlapUnsureBand = 1e-4f;

Overlap ShapeOverlap(const btCollisionShape& a, const btTransform& atA, const btCollisionShape& b,
                     const btTransform& atB, float unsureBand = kOverlapUnsureBand);

}  // namespace fl
