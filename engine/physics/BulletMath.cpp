/*
 * Compares poses with an origin tolerance that grows with distance, as float spacing does: 1e-6 at
 * zero, about 1e-4 at 100 units.
 */
#include "engine/physics/BulletMath.h"

namespace fl::bullet {

bool Near(const btTransform& a, const btTransform& b) {
  constexpr btScalar kEpsilon = 1e-6f;
  const btVector3 d = a.getOrigin() - b.getOrigin();
  const btScalar scale = 1 + a.getOrigin().length();
  if (d.length() > kEpsilon * scale) return false;
  for (int r = 0; r < 3; ++r)
    if ((a.getBasis()[r] - b.getBasis()[r]).length() > kEpsilon) return false;
  return true;
}

}  // namespace fl::bullet
