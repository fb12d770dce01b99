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

// The numbers Bullet is given for a key. Build and Reshape both use them, so a shape reshaped
// in place is the very shape Build would have made.
float Radius(const ShapeKey& k) {
  return std::max(k.size.x, kMinExtent);
}
float Cylinder(const ShapeKey& k) {
  return std::max(k.size.y - 2 * Radius(k), 0.0f);
}
btVector3 Half(const ShapeKey& k) {
  return {std::max(k.size.x, kMinExtent), std::max(k.size.y, kMinExtent),
          std::max(k.size.z, kMinExtent)};
}
float BoxMargin(const btVector3& half) {
  return std::min(kBoxMargin, 0.25f * half[half.minAxis()]);
}

// Bullet's capsules and boxes have no setters for their dimensions; assigning a freshly made
// one keeps the object (and every pointer Bullet holds to it) and takes its numbers.
template <class Capsule>
void Assign(btCollisionShape& shape, const ShapeKey& k) {
  static_cast<Capsule&>(shape) = Capsule(Radius(k), Cylinder(k));
}
}  // namespace

std::unique_ptr<btCollisionShape> ShapeKey::Build() const {
  switch (kind) {
    case Kind::Sphere:
      return std::make_unique<btSphereShape>(Radius(*this));
    case Kind::Capsule:
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(Radius(*this), Cylinder(*this));
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(Radius(*this), Cylinder(*this));
      return std::make_unique<btCapsuleShape>(Radius(*this), Cylinder(*this));
    case Kind::Box:
      break;
  }
  const btVector3 half = Half(*this);
  auto box = std::make_unique<btBoxShape>(half);
  box->setMargin(BoxMargin(half));
  return box;
}

void ShapeKey::Reshape(btCollisionShape& shape) const {
  switch (kind) {
    case Kind::Sphere:
      static_cast<btSphereShape&>(shape).setUnscaledRadius(Radius(*this));
      return;
    case Kind::Capsule:
      if (axis == 0)
        Assign<btCapsuleShapeX>(shape, *this);
      else if (axis == 2)
        Assign<btCapsuleShapeZ>(shape, *this);
      else
        Assign<btCapsuleShape>(shape, *this);
      return;
    case Kind::Box:
      break;
  }
  const btVector3 half = Half(*this);
  auto& box = static_cast<btBoxShape&>(shape);
  box = btBoxShape(half);
  box.setMargin(BoxMargin(half));
}

}  // namespace fl
