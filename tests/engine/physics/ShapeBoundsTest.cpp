// The bounds physics hands the broadphase for a standalone collider are the very numbers
// Bullet's own getAabb gives, for every kind of shape, over many sizes and poses.
#include "engine/physics/ShapeBounds.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/BulletMath.h"

using namespace fl;

namespace {

bool SameBits(const btVector3& a, const btVector3& b) {
  return std::memcmp(a.m_floats, b.m_floats, sizeof a.m_floats) == 0;
}

struct Random {
  std::mt19937 engine{20261224};
  float Between(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(engine);
  }
  // Sizes from a hair to a hall, as levels have them.
  float Size() { return std::exp2(Between(-14, 7)); }
  ShapeKey Key() {
    ShapeKey key;
    key.kind = ShapeKey::Kind(std::uniform_int_distribution<int>(0, 2)(engine));
    key.size = {Size(), Size(), Size()};
    key.axis = std::uniform_int_distribution<int>(0, 2)(engine);
    return key;
  }
  // Turned any way, or not at all, or by quarter turns; near the origin or far off.
  btTransform Pose() {
    Quaternion q(1, 0, 0, 0);
    switch (std::uniform_int_distribution<int>(0, 3)(engine)) {
      case 0:
        break;
      case 1:
        q = glm::angleAxis(glm::half_pi<float>() * float(engine() % 4),
                           Vector3(engine() % 3 == 0, engine() % 3 == 1, engine() % 3 == 2));
        break;
      default:
        q = Quaternion(Between(-1, 1), Between(-1, 1), Between(-1, 1), Between(-1, 1));
        if (glm::length(q) < 1e-3f) q = Quaternion(1, 0, 0, 0);
    }
    const float reach = std::exp2(Between(-4, 14));
    return bullet::ToBt(
        Vector3(Between(-reach, reach), Between(-reach, reach), Between(-reach, reach)), q);
  }
};

TEST(ShapeBoundsTest, SameBitsAsBulletForEveryShapeAndPose) {
  Random random;
  int kinds[3] = {};
  for (int i = 0; i < 20000; ++i) {
    const ShapeKey key = random.Key();
    std::unique_ptr<btCollisionShape> shape = key.Build();
    if (i % 2) {  // a collider that grew or shrank keeps its shape object, reshaped in place
      ShapeKey resized = random.Key();
      resized.kind = key.kind;
      resized.axis = key.axis;
      resized.Reshape(*shape);
    }
    const btTransform at = random.Pose();
    btVector3 lo, hi, bulletLo, bulletHi;
    bullet::ShapeBounds(key.kind, *shape, at, lo, hi);
    shape->getAabb(at, bulletLo, bulletHi);
    ASSERT_TRUE(SameBits(lo, bulletLo) && SameBits(hi, bulletHi))
        << "case " << i << ", kind " << int(key.kind) << ": (" << lo.x() << " " << lo.y() << " "
        << lo.z() << ") against Bullet's (" << bulletLo.x() << " " << bulletLo.y() << " "
        << bulletLo.z() << ")";
    ++kinds[int(key.kind)];
  }
  for (int count : kinds)
    EXPECT_GT(count, 5000) << "every kind is tried often";
}

}  // namespace
