// The exact overlap test is judged by Bullet's own closest-points answer on the shapes our
// colliders build, margins included: it may leave a pose to Bullet, but never contradict it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include <btBulletCollisionCommon.h>

#include "engine/physics/ClosestPointsTouch.h"
#include "engine/physics/ShapeKey.h"
#include "engine/physics/ShapeOverlap.h"

using namespace fl;

namespace {

using Kind = ShapeKey::Kind;

class Judge {
 public:
  bool BulletTouches(const btCollisionShape& a, const btTransform& atA, const btCollisionShape& b,
                     const btTransform& atB) {
    btCollisionObject objectA, objectB;
    objectA.setCollisionShape(const_cast<btCollisionShape*>(&a));
    objectB.setCollisionShape(const_cast<btCollisionShape*>(&b));
    const btCollisionObjectWrapper wrapA(nullptr, &a, &objectA, atA, -1, -1);
    const btCollisionObjectWrapper wrapB(nullptr, &b, &objectB, atB, -1, -1);
    return ClosestPointsTouch(dispatcher_, info_, wrapA, wrapB);
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDispatcherInfo info_;
};

struct PairCase {
  const char* name;
  ShapeKey a, b;
};

const PairCase kPairs[] = {
    {"SphereSphere", {Kind::Sphere, {0.5f, 0, 0}}, {Kind::Sphere, {0.3f, 0, 0}}},
    {"SphereCapsule", {Kind::Sphere, {0.4f, 0, 0}}, {Kind::Capsule, {0.75f, 2.5f, 0}, 1}},
    {"CapsuleCapsule", {Kind::Capsule, {0.75f, 2, 0}, 1}, {Kind::Capsule, {0.3f, 3, 0}, 1}},
    {"CapsuleXCapsuleZ", {Kind::Capsule, {0.2f, 1.5f, 0}, 0}, {Kind::Capsule, {0.5f, 1, 0}, 2}},
    {"BoxSphere", {Kind::Box, {1, 0.5f, 0.25f}}, {Kind::Sphere, {0.5f, 0, 0}}},
    {"CapsuleBox", {Kind::Capsule, {0.75f, 2, 0}, 1}, {Kind::Box, {1.5f, 0.5f, 2}}},
    {"ThinCapsuleFlatBox", {Kind::Capsule, {0.05f, 3, 0}, 2}, {Kind::Box, {2, 0.02f, 2}}},
    // Last: two boxes whose cores are apart but within their margins are always Bullet's to
    // decide, so no flip of theirs is ours to find.
    {"BoxBox", {Kind::Box, {0.5f, 0.5f, 0.5f}}, {Kind::Box, {1, 0.25f, 0.75f}}},
};

btTransform RandomPose(std::mt19937& rng, const btVector3& around, float spread) {
  std::normal_distribution<float> gauss;
  btQuaternion turn(gauss(rng), gauss(rng), gauss(rng), gauss(rng));
  turn.normalize();
  std::uniform_real_distribution<float> offset(-spread, spread);
  return btTransform(turn, around + btVector3(offset(rng), offset(rng), offset(rng)));
}

// Far along the track, where floats are coarsest, as well as at the origin.
btVector3 RandomPlace(std::mt19937& rng) {
  std::uniform_real_distribution<float> z(-300, 300);
  return {0, 0.5f, z(rng)};
}

class ShapeOverlapPairTest : public ::testing::TestWithParam<PairCase> {
 protected:
  ShapeOverlapPairTest() : a_(GetParam().a.Build()), b_(GetParam().b.Build()) {}

  float Reach() const {
    auto reach = [](const btCollisionShape& s) {
      btVector3 center;
      float radius;
      s.getBoundingSphere(center, radius);
      return radius;
    };
    return reach(*a_) + reach(*b_);
  }

  Judge judge_;
  std::unique_ptr<btCollisionShape> a_, b_;
  std::mt19937 rng_{1234};
};

TEST_P(ShapeOverlapPairTest, AgreesWithBulletOnRandomPoses) {
  int apart = 0, touching = 0, unsure = 0;
  for (int i = 0; i < 4000; ++i) {
    const btTransform atA = RandomPose(rng_, RandomPlace(rng_), 0);
    const btTransform atB = RandomPose(rng_, atA.getOrigin(), 0.5f * Reach());
    const Overlap overlap = ShapeOverlap(*a_, atA, *b_, atB);
    const bool bullet = judge_.BulletTouches(*a_, atA, *b_, atB);
    if (overlap == Overlap::Unsure) {
      ++unsure;
      continue;
    }
    ++(overlap == Overlap::Touching ? touching : apart);
    ASSERT_EQ(overlap == Overlap::Touching, bullet) << "pose " << i;
  }
  // Both answers occur, and hardly any pose is left to Bullet (the band's share of the volume is
  // some 0.3 %); two boxes are decided only when their cores meet or their outer boxes are apart.
  EXPECT_GT(apart, 400);
  EXPECT_GT(touching, 400);
  const bool boxes = GetParam().a.kind == Kind::Box && GetParam().b.kind == Kind::Box;
  EXPECT_LE(unsure, boxes ? 400 : 40);
}

// Where Bullet's answer flips along a line of approach, ours flips too: even with a band of a
// micrometre, a hundredth of the one the game uses, no decided answer contradicts Bullet's.
class ShapeOverlapFlipTest : public ShapeOverlapPairTest {};

TEST_P(ShapeOverlapFlipTest, FlipsWhereBulletFlips) {
  constexpr float kMicrometre = 1e-6f;
  for (int i = 0; i < 300; ++i) {
    const btTransform atA = RandomPose(rng_, RandomPlace(rng_), 0);
    btTransform atB = RandomPose(rng_, btVector3(0, 0, 0), 0);
    const btVector3 direction = RandomPose(rng_, btVector3(0, 0, 0), 1).getOrigin().normalized();
    auto at = [&](float distance) {
      atB.setOrigin(atA.getOrigin() + direction * distance);
      return atB;
    };
    float in = 0, out = Reach();
    while (out - in > 1e-6f) {
      const float mid = 0.5f * (in + out);
      (judge_.BulletTouches(*a_, atA, *b_, at(mid)) ? in : out) = mid;
    }
    for (float step : {1e-6f, 1e-5f, 1e-4f, 1e-3f, 1e-2f}) {
      for (float distance : {in - step, out + step}) {
        const Overlap overlap = ShapeOverlap(*a_, atA, *b_, at(distance), kMicrometre);
        if (step >= 1e-2f) {
          ASSERT_NE(overlap, Overlap::Unsure) << "pose " << i << " at " << distance;
        }
        if (overlap != Overlap::Unsure) {
          ASSERT_EQ(overlap == Overlap::Touching, judge_.BulletTouches(*a_, atA, *b_, at(distance)))
              << "pose " << i << " at " << distance - in << " from Bullet's touching distance";
        }
      }
    }
  }
}

auto PairName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeOverlapPairTest, ::testing::ValuesIn(kPairs), PairName);
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeOverlapFlipTest,
                         ::testing::ValuesIn(std::begin(kPairs), std::end(kPairs) - 1), PairName);

struct PoseCase {
  const char* name;
  ShapeKey a;
  btVector3 atA;
  ShapeKey b;
  btVector3 atB;
  Overlap expected;
};

const ShapeKey kUnitBox{Kind::Box, {1, 1, 1}};  // margin 0.04
const ShapeKey kUnit{Kind::Capsule, {0.5f, 2, 0}, 1};
const ShapeKey kBall{Kind::Sphere, {0.5f, 0, 0}};
// Along the diagonal, the box's rounded corner (core corner 0.96 out on each axis, rounded by
// 0.04) ends 0.069 m short of a sharp corner's tip.
const float kCoreCornerReach = 0.96f * std::sqrt(3.0f);
const btVector3 kDiagonal = btVector3(1, 1, 1).normalized();

const PoseCase kPoses[] = {
    // A unit standing on a floor zone touches it exactly; rounding decides, so Bullet does.
    {"UnitStandingOnBox", kUnitBox, {0, 0, 0}, kUnit, {0.3f, 2, -0.2f}, Overlap::Unsure},
    {"UnitAMillimetreAbove", kUnitBox, {0, 0, 0}, kUnit, {0.3f, 2.001f, -0.2f}, Overlap::Apart},
    {"UnitAMillimetreIn", kUnitBox, {0, 0, 0}, kUnit, {0.3f, 1.999f, -0.2f}, Overlap::Touching},
    // The box's faces are where its half extents say, margin or not.
    {"BallAtFaceFromInside", kUnitBox, {0, 0, 0}, kBall, {1.499f, 0.2f, 0}, Overlap::Touching},
    {"BallPastTheSharpCorner",
     kUnitBox,
     {0, 0, 0},
     kBall,
     kDiagonal*(kCoreCornerReach + 0.54f + 0.005f),
     Overlap::Apart},
    {"BallAtTheRoundedCorner",
     kUnitBox,
     {0, 0, 0},
     kBall,
     kDiagonal*(kCoreCornerReach + 0.54f - 0.005f),
     Overlap::Touching},
    {"UnitsSideBySide", kUnit, {0, 1, 0}, kUnit, {0.999f, 1.5f, 0}, Overlap::Touching},
    {"UnitsCapToCap", kUnit, {0, 1, 0}, kUnit, {0.1f, 3.01f, 0}, Overlap::Apart},
    {"UnitInsideUnit", kUnit, {0, 1, 0}, kUnit, {0, 1, 0}, Overlap::Touching},
    {"BoxInsideBox",
     kUnitBox,
     {0, 0, 0},
     {Kind::Box, {0.2f, 0.2f, 0.2f}},
     {0.1f, 0, 0},
     Overlap::Touching},
    {"BoxesApart", kUnitBox, {0, 0, 0}, kUnitBox, {2.1f, 0.5f, 0}, Overlap::Apart},
    // Two boxes whose cores are apart but within the margins: left to Bullet.
    {"BoxesFaceToFace", kUnitBox, {0, 0, 0}, kUnitBox, {1.99f, 0.5f, 0}, Overlap::Unsure},
};

class ShapeOverlapPoseTest : public ::testing::TestWithParam<PoseCase> {};

TEST_P(ShapeOverlapPoseTest, DecidesAsExpectedAndAsBullet) {
  const PoseCase& c = GetParam();
  const auto a = c.a.Build(), b = c.b.Build();
  const btTransform atA(btQuaternion::getIdentity(), c.atA);
  const btTransform atB(btQuaternion::getIdentity(), c.atB);
  const Overlap overlap = ShapeOverlap(*a, atA, *b, atB);
  EXPECT_EQ(overlap, c.expected);
  if (overlap != Overlap::Unsure) {
    EXPECT_EQ(overlap == Overlap::Touching, Judge().BulletTouches(*a, atA, *b, atB));
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, ShapeOverlapPoseTest, ::testing::ValuesIn(kPoses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
