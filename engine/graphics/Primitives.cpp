#include "engine/graphics/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace fl {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
// Sides round at each detail; a multiple of 4, so every level reaches the same extremes (the
// same bounds) and a dome's quarter circle splits into whole bands.
constexpr std::array<int, kPrimitiveDetails> kSegments = {20, 16, 12, 8};

struct ProfilePoint {
  float radius, y;
  float normalRadius, normalY;  // the normal in the (radius, y) half-plane
  float v;
};
using Profile = std::vector<ProfilePoint>;

// Turns a profile in the (radius, y) half-plane about the y axis; consecutive points form bands.
void Lathe(Mesh& m, const Profile& profile, int segments) {
  const uint32_t first = uint32_t(m.vertices.size());
  for (const ProfilePoint& p : profile)
    for (int j = 0; j <= segments; ++j) {
      const float a = kTau * float(j) / float(segments);
      const float c = std::cos(a), s = std::sin(a);
      m.AddVertex({p.radius * c, p.y, p.radius * s},
                  glm::normalize(Vector3(p.normalRadius * c, p.normalY, p.normalRadius * s)),
                  {float(j) / float(segments), p.v});
    }
  const uint32_t ring = uint32_t(segments) + 1;
  for (uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (uint32_t j = 0; j < uint32_t(segments); ++j) {
      const uint32_t a = first + i * ring + j;
      m.AddQuad(a, a + 1, a + ring + 1, a + ring);
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void Disc(Mesh& m, float radius, float y, float facing, int segments) {
  const Vector3 n(0, facing, 0);
  const uint32_t centre = m.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
  for (int j = 0; j <= segments; ++j) {
    const float a = kTau * float(j) / float(segments);
    const float c = std::cos(a), s = std::sin(a);
    m.AddVertex({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (uint32_t j = 0; j < uint32_t(segments); ++j)
    m.AddTriangle(centre, centre + 1 + j, centre + 2 + j);
}

void Box(Mesh& m, int) {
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

// A half-sphere of radius r centred at height y, above it (up = +1) or below (-1), in a quarter
// of `segments` bands from the equator to the pole, as round the axis; v runs from v0 at the
// equator to v1 at the pole.
Profile Dome(float r, float y, float up, float v0, float v1, int segments) {
  const int bands = segments / 4;
  Profile p(size_t(bands) + 1);
  for (int i = 0; i <= bands; ++i) {
    const float t = float(i) / float(bands);
    const float a = t * std::numbers::pi_v<float> / 2;
    p[size_t(i)] = {r * std::cos(a), y + up * r * std::sin(a), std::cos(a), up * std::sin(a),
                    v0 + (v1 - v0) * t};
  }
  return p;
}

void Sphere(Mesh& m, int segments) {
  Lathe(m, Dome(0.5f, 0, 1, 0.5f, 1, segments), segments);
  Lathe(m, Dome(0.5f, 0, -1, 0.5f, 0, segments), segments);
}

void Capsule(Mesh& m, int segments) {
  Lathe(m, Dome(0.5f, 0.5f, 1, 0.75f, 1, segments), segments);
  Lathe(m, {{0.5f, -0.5f, 1, 0, 0.25f}, {0.5f, 0.5f, 1, 0, 0.75f}}, segments);
  Lathe(m, Dome(0.5f, -0.5f, -1, 0.25f, 0, segments), segments);
}

void Cylinder(Mesh& m, int segments) {
  Lathe(m, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}}, segments);
  Disc(m, 0.5f, 1, 1, segments);
  Disc(m, 0.5f, -1, -1, segments);
}

void Cone(Mesh& m, int segments) {
  // The side leans in by 0.5 over a height of 1, so its normal is (1, 0.5) in (radius, y).
  Lathe(m, {{0.5f, -0.5f, 1, 0.5f, 0}, {0, 0.5f, 1, 0.5f, 1}}, segments);
  Disc(m, 0.5f, -0.5f, -1, segments);
}

void Plane(Mesh& m, int) {
  const Vector3 n(0, 1, 0);
  const uint32_t a = m.AddVertex({-0.5f, 0, -0.5f}, n, {0, 0});
  m.AddVertex({0.5f, 0, -0.5f}, n, {1, 0});
  m.AddVertex({0.5f, 0, 0.5f}, n, {1, 1});
  m.AddVertex({-0.5f, 0, 0.5f}, n, {0, 1});
  m.AddQuad(a, a + 1, a + 2, a + 3);
}

// How far inside the true surface of radius 1 a mesh of `segments` sides round can lie. A side
// of n round a circle dips inside it by 1 - cos(pi / n) at its middle; a band of a dome is as
// tall as a side is wide, so a triangle across a band's quad spans sqrt(2) times that angle
// and its middle dips by 1 - cos(sqrt(2) pi / n), the most anywhere (the outline of a sphere
// runs along such triangles' edges as well as along the rings).
float OutlineError(int segments) {
  return 1 - std::cos(std::numbers::sqrt2_v<float> * kTau / 2 / float(segments));
}

using Builder = void (*)(Mesh&, int segments);
constexpr std::array<Builder, 7> kBuilders = {nullptr, Box, Sphere, Capsule, Cylinder, Cone, Plane};

bool Round(PrimitiveType type) {
  return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule ||
         type == PrimitiveType::Cylinder || type == PrimitiveType::Cone;
}

using Levels = std::array<std::shared_ptr<const Mesh>, kPrimitiveDetails>;

Levels Make(PrimitiveType type) {
  Levels levels;
  const Builder build = kBuilders[size_t(type)];
  if (!build) return levels;
  for (int d = 0; d < (Round(type) ? kPrimitiveDetails : 1); ++d) {
    auto m = std::make_shared<Mesh>();
    build(*m, kSegments[size_t(d)]);
    levels[size_t(d)] = std::move(m);
  }
  // Shapes without fewer sides draw their one mesh at every level.
  for (auto& level : levels)
    if (!level) level = levels[0];
  return levels;
}

}  // namespace

const std::shared_ptr<const Mesh>& PrimitiveMesh(PrimitiveType type, int detail) {
  static const std::array<Levels, 7> meshes = {
      Make(PrimitiveType::None),    Make(PrimitiveType::Box),      Make(PrimitiveType::Sphere),
      Make(PrimitiveType::Capsule), Make(PrimitiveType::Cylinder), Make(PrimitiveType::Cone),
      Make(PrimitiveType::Plane)};
  const size_t i = size_t(type) < meshes.size() ? size_t(type) : 0;
  return meshes[i][size_t(std::clamp(detail, 0, kPrimitiveDetails - 1))];
}

int PrimitiveDetailFor(PrimitiveType type, float radius, float tolerance) {
  if (!Round(type)) return 0;
  for (int d = kPrimitiveDetails - 1; d > 0; --d)
    if (radius * OutlineError(kSegments[size_t(d)]) <= tolerance) return d;
  return 0;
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
