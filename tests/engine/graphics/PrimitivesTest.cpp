#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "engine/graphics/Primitives.h"

using namespace fl;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct ShapeCase {
  PrimitiveType type;
  Vector3 min, max;
  float volume;           // of the closed solid; 0 for the open plane
  float volumeTolerance;  // a fraction: facets cut inside the round surface
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << PrimitiveName(c.type);
}

class PrimitiveTest : public ::testing::TestWithParam<ShapeCase> {};

// The signed volume of a closed mesh: positive only when every triangle faces outwards.
float SignedVolume(const Mesh& m) {
  float v = 0;
  // Each triangle and the origin span a tetrahedron, counted as positive if the triangle faces
  // away from the origin and negative otherwise. In a closed mesh the parts outside cancel, so the
  // origin need not lie inside.
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vector3 a = m.vertices[m.indices[i]].position;
    const Vector3 b = m.vertices[m.indices[i + 1]].position;
    const Vector3 c = m.vertices[m.indices[i + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6;
  }
  return v;
}

// Its box is the shape's advertised one, its normals are unit long, and every triangle winds
// the way its vertex normals point.
void ExpectSizeAndFacing(const Mesh& mesh, const ShapeCase& c) {
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  Vector3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << "axis " << axis;
  }
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
    ASSERT_LT(std::max({ia, ib, ic}), mesh.vertices.size());
    const MeshVertex &a = mesh.vertices[ia], &b = mesh.vertices[ib], &v = mesh.vertices[ic];
    const Vector3 face = glm::cross(b.position - a.position, v.position - a.position);
    ASSERT_GT(glm::dot(face, a.normal + b.normal + v.normal), 0)
        << "triangle " << i / 3 << " winds against its normals";
  }
}

TEST_P(PrimitiveTest, HasTheAdvertisedSizeAndFacesOutwards) {
  const ShapeCase& c = GetParam();
  const auto& mesh = PrimitiveMesh(c.type);
  ASSERT_TRUE(mesh);
  ExpectSizeAndFacing(*mesh, c);
  if (c.volume > 0) {
    EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * c.volumeTolerance);
  }
}

// A shape with fewer sides still has the full mesh's size and faces outwards, at every detail.
TEST_P(PrimitiveTest, EveryDetailHasTheSameSizeAndFacesOutwards) {
  const ShapeCase& c = GetParam();
  for (int d = 1; d < kPrimitiveDetails; ++d) {
    SCOPED_TRACE("detail " + std::to_string(d));
    const auto& mesh = PrimitiveMesh(c.type, d);
    ASSERT_TRUE(mesh);
    ExpectSizeAndFacing(*mesh, c);
    if (c.volume > 0) {
      EXPECT_GT(SignedVolume(*mesh), c.volume * 0.6f);
    }
  }
}

// Volumes follow from radius 0.5: the capsule is a cylinder of height 1 plus two half balls, pi /
// 4 + pi / 6, about 1.309. Flat facets cut a little off round shapes, hence 5 percent there and
// almost nothing for the box.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveTest,
    ::testing::Values(
        ShapeCase{PrimitiveType::Box, {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, 1, 1e-5f},
        ShapeCase{PrimitiveType::Sphere, {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, kPi / 6, 0.05f},
        ShapeCase{PrimitiveType::Capsule,
                  {-.5f, -1, -.5f},
                  {.5f, 1, .5f},
                  kPi * .25f * 1 + kPi / 6,
                  0.05f},
        ShapeCase{PrimitiveType::Cylinder, {-.5f, -1, -.5f}, {.5f, 1, .5f}, kPi * .25f * 2, 0.05f},
        ShapeCase{PrimitiveType::Cone, {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, kPi * .25f / 3, 0.05f},
        ShapeCase{PrimitiveType::Plane, {-.5f, 0, -.5f}, {.5f, 0, .5f}, 0, 0}),
    [](const auto& info) { return std::string(PrimitiveName(info.param.type)); });

// How far inside the true surface a mesh's triangles go at most (points spread over each).
float DeepestDip(const Mesh& m, float (*depthInside)(Vector3)) {
  float deepest = 0;
  constexpr int kSteps = 12;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vector3 a = m.vertices[m.indices[i]].position;
    const Vector3 b = m.vertices[m.indices[i + 1]].position;
    const Vector3 c = m.vertices[m.indices[i + 2]].position;
    for (int u = 0; u <= kSteps; ++u)
      for (int v = 0; u + v <= kSteps; ++v) {
        const Vector3 p = a + (b - a) * (float(u) / kSteps) + (c - a) * (float(v) / kSteps);
        deepest = std::max(deepest, depthInside(p));
      }
  }
  return deepest;
}

struct DipCase {
  PrimitiveType type;
  float (*depthInside)(Vector3);  // below the true surface
};

class PrimitiveDetailTest : public ::testing::TestWithParam<DipCase> {};

// The detail picked for a shape of a given size on the screen keeps every triangle within the
// tolerance of the true surface; the smallest shapes get the fewest sides, large ones the full
// mesh.
TEST_P(PrimitiveDetailTest, ThePickedDetailStaysWithinTheToleranceOfTheTrueSurface) {
  const DipCase& c = GetParam();
  constexpr float kTolerance = 1;
  EXPECT_EQ(PrimitiveDetailFor(c.type, 1, kTolerance), kPrimitiveDetails - 1);
  EXPECT_EQ(PrimitiveDetailFor(c.type, 200, kTolerance), 0);
  int lastDetail = kPrimitiveDetails;
  for (float radius = 0.5f; radius < 60; radius *= 1.1f) {
    const int d = PrimitiveDetailFor(c.type, radius, kTolerance);
    EXPECT_LE(d, lastDetail) << "a larger shape never gets fewer sides";
    lastDetail = d;
    if (d == 0) continue;
    // The shape's radius, 0.5 of its units, covers `radius` pixels.
    const float pixelsPerUnit = radius / 0.5f;
    EXPECT_LE(DeepestDip(*PrimitiveMesh(c.type, d), c.depthInside) * pixelsPerUnit, kTolerance)
        << PrimitiveName(c.type) << " of " << radius << " pixels at detail " << d;
  }
  EXPECT_EQ(lastDetail, 0);
}

INSTANTIATE_TEST_SUITE_P(Round, PrimitiveDetailTest,
                         ::testing::Values(DipCase{PrimitiveType::Sphere,
                                                   [](Vector3 p) { return 0.5f - glm::length(p); }},
                                           DipCase{PrimitiveType::Capsule,
                                                   [](Vector3 p) {
                                                     const Vector3 axis(
                                                         0, std::clamp(p.y, -0.5f, 0.5f), 0);
                                                     return 0.5f - glm::length(p - axis);
                                                   }}),
                         [](const auto& info) {
                           return std::string(PrimitiveName(info.param.type));
                         });

TEST(PrimitiveDetailTest, ShapesWithoutRoundSidesHaveOneMeshAtEveryDetail) {
  for (const PrimitiveType type : {PrimitiveType::Box, PrimitiveType::Plane}) {
    EXPECT_EQ(PrimitiveDetailFor(type, 1, 1), 0);
    for (int d = 1; d < kPrimitiveDetails; ++d)
      EXPECT_EQ(PrimitiveMesh(type, d), PrimitiveMesh(type));
  }
  for (int d = 1; d < kPrimitiveDetails; ++d)
    EXPECT_LT(PrimitiveMesh(PrimitiveType::Sphere, d)->indices.size(),
              PrimitiveMesh(PrimitiveType::Sphere, d - 1)->indices.size());
}

TEST(PrimitiveNameTest, NamesRoundTripAndUnknownNamesAreRefused) {
  // Walks the enum by number up to Plane, so a shape added after Plane needs this bound moved.
  for (int i = 0; i <= int(PrimitiveType::Plane); ++i)
    EXPECT_EQ(PrimitiveNamed(PrimitiveName(PrimitiveType(i))), PrimitiveType(i));
  EXPECT_FALSE(PrimitiveNamed("pyramid"));
  // Names are matched with their case.
  EXPECT_FALSE(PrimitiveNamed("Box"));
  EXPECT_EQ(PrimitiveMesh(PrimitiveType::None), nullptr);
}

TEST(MeshTest, TurnsTrianglesToFaceTheirNormalsAndDropsDegenerateOnes) {
  Mesh m;
  const Vector3 up(0, 1, 0);
  const uint32_t a = m.AddVertex({0, 0, 0}, up, {0, 0});
  const uint32_t b = m.AddVertex({1, 0, 0}, up, {1, 0});
  const uint32_t c = m.AddVertex({0, 0, 1}, up, {0, 1});
  const uint32_t d = m.AddVertex({2, 0, 0}, up, {0, 0});
  m.AddTriangle(a, b, c);  // cross(b - a, c - a) points down: turned round
  m.AddTriangle(a, b, d);  // all on one line: dropped
  // The first triangle has its last two corners swapped so that it faces up; the second leaves no
  // indices.
  ASSERT_EQ(m.indices, (std::vector<uint32_t>{a, c, b}));
  // The revision tells states of one mesh apart, the serial tells meshes apart.
  const uint64_t before = m.revision();
  m.MarkChanged();
  EXPECT_GT(m.revision(), before);
  EXPECT_NE(Mesh().serial(), m.serial());
}

}  // namespace
