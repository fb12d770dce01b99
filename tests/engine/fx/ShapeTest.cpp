/*
 * Emits a full batch from each emitter shape and checks where particles start, which way they fly
 * and that they keep to those paths. Each case carries two predicates: one judges single particles
 * at several ages, the other judges the newborn batch as a whole. The first catches particles
 * outside the shape; the second catches a shape that is too small or unevenly filled, which the
 * first would accept. A last test checks that a turned object steers the spray in world space.
 */
#include <cmath>
#include <functional>

#include "tests/engine/fx/FxFixture.h"

using fl::ParticleShape;
using fl::Vector3;
using fltest::FxTest;

namespace {

constexpr float kTolerance = 1e-4f;
constexpr int kParticles = 400;

// Distance from the z axis, the line along which cones open.
float Radial(const Vector3& p) {
  return std::sqrt(p.x * p.x + p.y * p.y);
}
// Angle between v and the z axis. Rounding can leave a unit vector's z just above 1, where acos
// gives NaN, hence the clamp. v must not be zero, since it is normalised.
float LeanDegrees(const Vector3& v) {
  return std::acos(std::clamp(glm::normalize(v).z, -1.0f, 1.0f)) * fl::math::Rad2Deg;
}

struct ShapeCase {
  const char* name;
  ParticleShape shape;
  // Whether a particle with this position and velocity, `t` seconds after its birth, is where
  // the shape allows.
  std::function<bool(const Vector3& p, const Vector3& v, float t)> inside;
  // What only a shape that really fills its volume shows: e.g. some starts near the edge.
  std::function<bool(const std::vector<fl::ParticleSystem::Particle>& born)> spread;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class ShapeTest : public FxTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, ParticlesStartInsideTheShapeAndStayInItsCone) {
  const ShapeCase& c = GetParam();
  system->shape = c.shape;
  system->startSpeed = 2;
  // Set before Emit so that the cap leaves room for the whole batch; the spread checks count on
  // 400 particles.
  system->maxParticles = kParticles;
  system->Emit(kParticles);
  ASSERT_EQ(system->particleCount(), kParticles);
  const auto born = system->particles();
  EXPECT_TRUE(c.spread(born)) << "the shape is not filled";
  // The list holds total frames, while the loop steps 30 at a time: 0, then 30, then 30 more to
  // reach 60.
  for (int frames : {0, 30, 60}) {
    Frames(frames == 0 ? 0 : 30);
    for (const auto& p : system->particles()) {
      ASSERT_NEAR(glm::length(p.velocity), 2, kTolerance) << "at the start speed";
      ASSERT_TRUE(c.inside(p.position, p.velocity, p.age))
          << "outside after " << frames << " frames: (" << p.position.x << ", " << p.position.y
          << ", " << p.position.z << ")";
    }
  }
}

ParticleShape Shape(ParticleShape::Type type, float radius, float angle, Vector3 size = {1, 1, 1}) {
  ParticleShape s;
  s.type = type;
  s.radius = radius;
  s.angle = angle;
  s.size = size;
  return s;
}

// How much a 30 degree cone widens per unit of depth, about 0.577: from a disc of radius 0.5, a
// particle at z = 1 may be up to about 1.077 from the axis.
const float kTan30 = std::tan(30 * fl::math::Deg2Rad);

INSTANTIATE_TEST_SUITE_P(
    Fx, ShapeTest,
    ::testing::Values(
        ShapeCase{"SphereFromItsCentre", Shape(ParticleShape::Type::Sphere, 0, 0),
                  [](const Vector3& p, const Vector3& v, float t) {
                    // Flight is straight and unaccelerated, so p - v * t leads back to the birth
                    // point, here the origin.
                    return glm::length(p - v * t) < kTolerance;
                  },
                  [](const auto& born) {
                    // Every way out: some particles go in each direction along each axis.
                    Vector3 lo(0), hi(0);
                    for (const auto& p : born) {
                      lo = glm::min(lo, p.velocity);
                      hi = glm::max(hi, p.velocity);
                    }
                    // At speed 2, a component beyond 1.8 means a direction within about 26 degrees
                    // of that axis, and this is asked of all six.
                    return glm::all(glm::lessThan(lo, Vector3(-1.8f))) &&
                           glm::all(glm::greaterThan(hi, Vector3(1.8f)));
                  }},
        ShapeCase{"SphereOutwardsFromInside", Shape(ParticleShape::Type::Sphere, 0.5f, 0),
                  [](const Vector3& p, const Vector3& v, float t) {
                    const Vector3 start = p - v * t;
                    // A start at the very centre has no direction to compare with, so it passes
                    // without being normalised.
                    const bool outwards =
                        glm::length(start) < kTolerance ||
                        glm::length(glm::normalize(start) - glm::normalize(v)) < 1e-3f;
                    return glm::length(start) <= 0.5f + kTolerance && outwards;
                  },
                  [](const auto& born) {
                    // The part beyond 0.4 of a 0.5 ball holds 1 - 0.8^3 = 0.488 of its volume,
                    // about 195 of 400 starts. Each side needs more than 133; picking the radius
                    // evenly would put just 80 or so outside and fail.
                    int outer = 0, inner = 0;
                    for (const auto& p : born)
                      (glm::length(p.position) > 0.4f ? outer : inner)++;
                    // Even in volume: about half of the starts lie in the outer fifth.
                    return outer > kParticles / 3 && inner > kParticles / 3;
                  }},
        ShapeCase{"ConeFromADisc", Shape(ParticleShape::Type::Cone, 0.5f, 30),
                  [](const Vector3& p, const Vector3& v, float t) {
                    // Three separate limits: the start lies in the disc's plane, the particle
                    // stays within the widening cone, and its direction leans no more than 30
                    // degrees.
                    const Vector3 start = p - v * t;
                    return std::abs(start.z) < kTolerance && p.z >= -kTolerance &&
                           Radial(p) <= 0.5f + p.z * kTan30 + kTolerance &&
                           LeanDegrees(v) <= 30 + 1e-2f;
                  },
                  [](const auto& born) {
                    float edge = 0, lean = 0;
                    for (const auto& p : born) {
                      edge = std::max(edge, Radial(p.position));
                      lean = std::max(lean, LeanDegrees(p.velocity));
                    }
                    // Starts must come near the rim of 0.5 and directions near the limit of 30
                    // degrees, or a narrower cone would pass.
                    return edge > 0.45f && lean > 25;
                  }},
        ShapeCase{"ConeFromItsTip", Shape(ParticleShape::Type::Cone, 0, 30),
                  [](const Vector3& p, const Vector3& v, float t) {
                    // With radius 0 the disc shrinks to a point, so the allowed width is purely
                    // depth times the tangent.
                    return glm::length(p - v * t) < kTolerance && LeanDegrees(v) <= 30 + 1e-2f &&
                           Radial(p) <= p.z * kTan30 + kTolerance;
                  },
                  [](const auto& born) {
                    float lean = 0;
                    for (const auto& p : born)
                      lean = std::max(lean, LeanDegrees(p.velocity));
                    return lean > 25;
                  }},
        ShapeCase{"BoxAlongItsDepth", Shape(ParticleShape::Type::Box, 0, 0, {2, 1, 0.5f}),
                  [](const Vector3& p, const Vector3& v, float t) {
                    // Velocity is exactly along z, so x and y keep their starting values and can
                    // be checked at p, while z has to be traced back first. The limits are half
                    // the size: 1, 0.5 and 0.25.
                    const Vector3 start = p - v * t;
                    return v == Vector3(0, 0, 2) && std::abs(p.x) <= 1 + kTolerance &&
                           std::abs(p.y) <= 0.5f + kTolerance &&
                           std::abs(start.z) <= 0.25f + kTolerance;
                  },
                  [](const auto& born) {
                    Vector3 lo(0), hi(0);
                    for (const auto& p : born) {
                      lo = glm::min(lo, p.position);
                      hi = glm::max(hi, p.position);
                    }
                    // Nine tenths of the size on each axis: 1.8 of 2, 0.9 of 1 and 0.45 of 0.5.
                    return hi.x - lo.x > 1.8f && hi.y - lo.y > 0.9f && hi.z - lo.z > 0.45f;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FxTest, AWorldSpaceShapeTurnsWithItsObject) {
  // Pitched 90 degrees, the object's forward points down: a narrow cone sprays downwards.
  emitter->transform().localRotation = fl::math::Euler(90, 0, 0);
  emitter->transform().localPosition = {0, 3, 0};
  system->simulationSpace = fl::ParticleSimulationSpace::World;
  // Zero radius and zero angle leave one start and one direction, so every particle can be held to
  // the same exact position and velocity.
  system->shape = Shape(ParticleShape::Type::Cone, 0, 0);
  system->startSpeed = 4;
  system->Emit(5);
  for (const auto& p : system->particles()) {
    EXPECT_NEAR(glm::length(p.position - Vector3(0, 3, 0)), 0, kTolerance);
    EXPECT_NEAR(glm::length(p.velocity - Vector3(0, -4, 0)), 0, kTolerance);
  }
}

}  // namespace
