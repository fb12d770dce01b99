#include "engine/physics/ShapeKey.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace fl {

namespace {
// Degenerate shapes make Bullet's distance tests divide by zero; a tenth of a millimetre is as
// flat as a collider gets.
constexpr float kMinExtent = 1e-4f;
// Bullet keeps a margin inside boxes; it must stay smaller than the box itself.
constexpr float kBoxMargin = 0.04f;
}  // namespace

std::unique_ptr<btCollisionShape> ShapeKey::Build() const {
  switch (kind) {
    case Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(size.x, kMinExtent));
    case Kind::Capsule: {
      const float radius = std::max(size.x, kMinExtent);
      const float cylinder = std::max(size.y - 2 * radius, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    case Kind::Box:
      break;
  }
  const btVector3 half(std::max(size.x, kMinExtent), std::max(size.y, kMinExtent),
                       std::max(size.z, kMinExtent));
  auto box = std::make_unique<btBoxShape>(half);
  box->setMargin(std::min(kBoxMargin, 0.25f * half[half.minAxis()]));
  return box;
}

}  // namespace fl
