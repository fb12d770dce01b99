#pragma once
// The world bounds of one of our shapes at a pose, as Bullet's own getAabb works them out, but
// without its virtual call: a sync refreshes the bounds of every standalone collider that moved
// (triggers carried along by kinematic bodies, every frame). The numbers are Bullet's to the bit,
// so the broadphase sees exactly what it would have; a test holds both side by side. Internal.
#include <btBulletCollisionCommon.h>

#include "engine/physics/ShapeKey.h"

namespace fl::bullet {

// `shape` is one ShapeKey::Build made for a key of `kind`.
inline void ShapeBounds(ShapeKey::Kind kind, const btCollisionShape& shape, const btTransform& at,
                        btVector3& lo, btVector3& hi) {
  switch (kind) {
    case ShapeKey::Kind::Box: {
      const auto& box = static_cast<const btBoxShape&>(shape);
      // Neither our boxes nor Bullet's own box class ask for another margin than the stored one.
      btTransformAabb(box.getHalfExtentsWithoutMargin(), box.btConvexInternalShape::getMargin(), at,
                      lo, hi);
      return;
    }
    case ShapeKey::Kind::Sphere: {
      const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
      const btVector3 extent(r, r, r);
      lo = at.getOrigin() - extent;
      hi = at.getOrigin() + extent;
      return;
    }
    case ShapeKey::Kind::Capsule:
      break;
  }
  // Bullet's capsules along x and z only turn the axis; the bounds are the base class's.
  static_cast<const btCapsuleShape&>(shape).btCapsuleShape::getAabb(at, lo, hi);
}

}  // namespace fl::bullet
