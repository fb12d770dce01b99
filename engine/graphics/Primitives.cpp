#include "engine/graphics/Primitives.h"

#include <array>
#include <cmath>

namespace fl {

namespace {

constexpr int kSegments = 20;  // around the y axis
constexpr float kTau = 2 * std::numbers::pi_v<float>;

struct ProfilePoint {
  float radius, y;
  float normalRadius, normalY;  // the normal in the (radius, y) half-plane
  float v;
};

// Turns a profile in the (radius, y) half-plane about the y axis; consecutive points form bands.
template <size_t N>
void Lathe(Mesh& m, const std::array<ProfilePoint, N>& profile) {
  const uint32_t first = uint32_t(m.vertices.size());
  for (const ProfilePoint& p : profile)
    for (int j = 0; j <= kSegments; ++j) {
      const float a = kTau * float(j) / kSegments;
      const float c = std::cos(a), s = std::sin(a);
      m.AddVertex({p.radius * c, p.y, p.radius * s},
                  glm::normalize(Vector3(p.normalRadius * c, p.normalY, p.normalRadius * s)),
                  {float(j) / kSegments, p.v});
    }
  const uint32_t ring = kSegments + 1;
  for (uint32_t i = 0; i + 1 < N; ++i)
    for (uint32_t j = 0; j < uint32_t(kSegments); ++j) {
      const uint32_t a = first + i * ring + j;
      m.AddQuad(a, a + 1, a + ring + 1, a + ring);
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void Disc(Mesh& m, float radius, float y, float facing) {
  const Vector3 n(0, facing, 0);
  const uint32_t centre = m.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
  for (int j = 0; j <= kSegments; ++j) {
    const float a = kTau * float(j) / kSegments;
    const float c = std::cos(a), s = std::sin(a);
    m.AddVertex({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (uint32_t j = 0; j < uint32_t(kSegments); ++j)
    m.AddTriangle(centre, centre + 1 + j, centre + 2 + j);
}

void Box(Mesh& m) {
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      Vector3 n(0), u(0), v(0);
      n[axis] = side;
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const Vector3 c = n * 0.5f;
      const uint32_t a = m.AddVertex(c - u - v, n, {0, 0});
      m.AddVertex(c + u - v, n, {1, 0});
      m.AddVertex(c + u + v, n, {1, 1});
      m.AddVertex(c - u + v, n, {0, 1});
      m.AddQuad(a, a + 1, a + 2, a + 3);
    }
}

// A half-sphere of radius r centred at height y, above it (up = +1) or below (-1), with `bands`
// rows from the equator to the pole; v runs from v0 at the equator to v1 at the pole.
template <size_t N>
std::array<ProfilePoint, N> Dome(float r, float y, float up, float v0, float v1) {
  std::array<ProfilePoint, N> p{};
  for (size_t i = 0; i < N; ++i) {
    const float t = float(i) / float(N - 1);
    const float a = t * std::numbers::pi_v<float> / 2;
    p[i] = {r * std::cos(a), y + up * r * std::sin(a), std::cos(a), up * std::sin(a),
            v0 + (v1 - v0) * t};
  }
  return p;
}

void Sphere(Mesh& m) {
  Lathe(m, Dome<6>(0.5f, 0, 1, 0.5f, 1));
  Lathe(m, Dome<6>(0.5f, 0, -1, 0.5f, 0));
}

void Capsule(Mesh& m) {
  Lathe(m, Dome<6>(0.5f, 0.5f, 1, 0.75f, 1));
  Lathe(m, std::array<ProfilePoint, 2>{{{0.5f, -0.5f, 1, 0, 0.25f}, {0.5f, 0.5f, 1, 0, 0.75f}}});
  Lathe(m, Dome<6>(0.5f, -0.5f, -1, 0.25f, 0));
}

void Cylinder(Mesh& m) {
  Lathe(m, std::array<ProfilePoint, 2>{{{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}}});
  Disc(m, 0.5f, 1, 1);
  Disc(m, 0.5f, -1, -1);
}

void Cone(Mesh& m) {
  // The side leans in by 0.5 over a height of 1, so its normal is (1, 0.5) in (radius, y).
  Lathe(m, std::array<ProfilePoint, 2>{{{0.5f, -0.5f, 1, 0.5f, 0}, {0, 0.5f, 1, 0.5f, 1}}});
  Disc(m, 0.5f, -0.5f, -1);
}

void Plane(Mesh& m) {
  const Vector3 n(0, 1, 0);
  const uint32_t a = m.AddVertex({-0.5f, 0, -0.5f}, n, {0, 0});
  m.AddVertex({0.5f, 0, -0.5f}, n, {1, 0});
  m.AddVertex({0.5f, 0, 0.5f}, n, {1, 1});
  m.AddVertex({-0.5f, 0, 0.5f}, n, {0, 1});
  m.AddQuad(a, a + 1, a + 2, a + 3);
}

std::shared_ptr<const Mesh> Make(void (*build)(Mesh&)) {
  auto m = std::make_shared<Mesh>();
  build(*m);
  return m;
}

}  // namespace

const std::shared_ptr<const Mesh>& PrimitiveMesh(PrimitiveType type) {
  static const std::array<std::shared_ptr<const Mesh>, 7> meshes = {
      nullptr, Make(Box), Make(Sphere), Make(Capsule), Make(Cylinder), Make(Cone), Make(Plane)};
  const size_t i = size_t(type);
  return meshes[i < meshes.size() ? i : 0];
}

const char* PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return "box";
    case PrimitiveType::Sphere:
      return "sphere";
    case PrimitiveType::Capsule:
      return "capsule";
    case PrimitiveType::Cylinder:
      return "cylinder";
    case PrimitiveType::Cone:
      return "cone";
    case PrimitiveType::Plane:
      return "plane";
    case PrimitiveType::None:
      break;
  }
  return "none";
}

std::optional<PrimitiveType> PrimitiveNamed(std::string_view name) {
  for (int i = 0; i <= int(PrimitiveType::Plane); ++i)
    if (name == PrimitiveName(PrimitiveType(i))) return PrimitiveType(i);
  return std::nullopt;
}

}  // namespace fl
