/*
 * Checks the built-in shapes by geometry: bounds, unit normals, outward winding and enclosed
 * volume, with one parameterised test run per shape. Winding is checked triangle by triangle
 * against the normals, and the volume then confirms that the closed shapes have the right solid
 * size. Further tests cover the mapping between shapes and names, and how Mesh repairs or drops
 * triangles as they are added.
 */
#include <gtest/gtest.h>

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

TEST_P(PrimitiveTest, HasTheAdvertisedSizeAndFacesOutwards) {
  const ShapeCase& c = GetParam();
  const auto& mesh = PrimitiveMesh(c.type);
  ASSERT_TRUE(mesh);
  ASSERT_FALSE(mesh->indices.empty());
  ASSERT_EQ(mesh->indices.size() % 3, 0u);
  // Starts inside out, so the first vertex replaces both corners.
  Vector3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : mesh->vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << PrimitiveName(c.type) << " axis " << axis;
    EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << PrimitiveName(c.type) << " axis " << axis;
  }
  for (size_t i = 0; i < mesh->indices.size(); i += 3) {
    const uint32_t ia = mesh->indices[i], ib = mesh->indices[i + 1], ic = mesh->indices[i + 2];
    // Must stop the test before the indices are used to read vertices just below.
    ASSERT_LT(std::max({ia, ib, ic}), mesh->vertices.size());
    const MeshVertex &a = mesh->vertices[ia], &b = mesh->vertices[ib], &v = mesh->vertices[ic];
    // The winding's face direction has to agree with the sum of the corner normals. Strictly above
    // 0 also refuses triangles without area.
    const Vector3 face = glm::cross(b.position - a.position, v.position - a.position);
    ASSERT_GT(glm::dot(face, a.normal + b.normal + v.normal), 0)
        << PrimitiveName(c.type) << " triangle " << i / 3 << " winds against its normals";
  }
  // The open plane encloses nothing and is marked with 0.
  if (c.volume > 0) {
    EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * c.volumeTolerance)
        << PrimitiveName(c.type);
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
