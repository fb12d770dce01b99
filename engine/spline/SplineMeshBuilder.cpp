#include "engine/spline/SplineMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/spline/SplineSampler.h"

namespace fl {

namespace {

float Fraction(float f) {
  return f > 0 ? std::min(f, 1.0f) : 0;  // NaN counts as 0
}

// Dividing a normal by a scale that may be 0 (a tapered end of size 0).
float AwayFromZero(float v) {
  constexpr float kMin = 1e-4f;
  return std::fabs(v) < kMin ? std::copysign(kMin, v) : v;
}

Vector3 UnitOr(const Vector3& v, const Vector3& fallback) {
  const float l2 = glm::dot(v, v);
  return l2 > 1e-20f ? v / std::sqrt(l2) : fallback;
}

// The samples that reach from distance a to b: the last at or before a to the first at or
// after b, so a lookup inside the piece searches only these.
std::span<const SplineSample> Around(std::span<const SplineSample> s, float a, float b) {
  const auto byDistance = [](float d, const SplineSample& x) { return d < x.distance; };
  auto lo = std::upper_bound(s.begin(), s.end(), a, byDistance);
  if (lo != s.begin()) --lo;
  auto hi = std::upper_bound(lo, s.end(), b, byDistance);
  if (hi == s.end()) --hi;
  return s.subspan(size_t(lo - s.begin()), size_t(hi - lo) + 1);
}

struct Extent {
  float zMin, zMax;
};
Extent DepthOf(const Mesh& segment, const Quaternion& rotation) {
  Extent e{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
  for (const MeshVertex& v : segment.vertices) {
    const float z = (rotation * v.position).z;
    e.zMin = std::min(e.zMin, z);
    e.zMax = std::max(e.zMax, z);
  }
  return e;
}

}  // namespace

void SplineMeshBuilder::Build(std::span<const SplineSample> samples,
                              std::span<const SplineMeshChannel> channels, float clipFrom,
                              float clipTo, const glm::mat4* toMesh, Mesh& out) {
  const float from = std::min(Fraction(clipFrom), Fraction(clipTo));
  const float to = std::max(Fraction(clipFrom), Fraction(clipTo));
  const float start = SplineSampler::AtFraction(samples, from).distance;
  const float length = SplineSampler::AtFraction(samples, to).distance - start;
  const bool nothing = samples.size() < 2 || !(length > 1e-6f);

  size_t vertexTotal = 0, indexTotal = 0;
  if (!nothing)
    for (const SplineMeshChannel& c : channels)
      if (const Mesh* m = c.Segment(); m && c.count > 0) {
        vertexTotal += size_t(c.count) * m->vertices.size();
        indexTotal += size_t(c.count) * (m->indices.size() / 3 * 3);
      }
  out.vertices.resize(vertexTotal);
  out.indices.resize(indexTotal);
  out.MarkChanged();
  if (vertexTotal == 0) return;

  const glm::mat3 linear = toMesh ? glm::mat3(*toMesh) : glm::mat3(1);
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  const bool mirroredSpace = glm::determinant(linear) < 0;
  size_t vi = 0, ii = 0;
  for (const SplineMeshChannel& c : channels) {
    const Mesh* segment = c.Segment();
    if (!segment || c.count <= 0) continue;
    const Extent e = DepthOf(*segment, c.rotation);
    const float depth = e.zMax - e.zMin;
    const float piece = length / float(c.count);
    const float stretch = depth > 1e-6f ? piece / depth : 1;
    // Mirroring the segment (a negative scale) or the space turns its triangles inside out.
    const bool flip = (c.scale.x * c.scale.y < 0) != mirroredSpace;
    for (int k = 0; k < c.count; ++k) {
      const float pieceStart = start + float(k) * piece;
      const std::span<const SplineSample> near = Around(samples, pieceStart, pieceStart + piece);
      const uint32_t base = uint32_t(vi);
      for (const MeshVertex& src : segment->vertices) {
        const Vector3 p = c.rotation * src.position;
        const Vector3 n = c.rotation * src.normal;
        const float share = depth > 1e-6f ? (p.z - e.zMin) / depth : 0.5f;
        const SplineSample s = SplineSampler::AtDistance(near, pieceStart + share * piece);
        const float size = std::max(s.size, 0.0f);
        const float across = c.scale.x * size, up = c.scale.y * size;
        const Vector3 right = s.right();
        Vector3 position =
            s.position + right * (p.x * across + c.offset.x) + s.normal * (p.y * up + c.offset.y);
        Vector3 normal = right * (n.x / AwayFromZero(across)) +
                         s.normal * (n.y / AwayFromZero(up)) + s.direction * (n.z / stretch);
        if (toMesh) {
          position = Vector3(*toMesh * glm::vec4(position, 1));
          normal = normalMatrix * normal;
        }
        out.vertices[vi++] = {position, UnitOr(normal, s.normal), src.uv};
      }
      for (size_t t = 0; t + 2 < segment->indices.size(); t += 3) {
        const uint32_t a = segment->indices[t], b = segment->indices[t + 1],
                       d = segment->indices[t + 2];
        out.indices[ii++] = base + a;
        out.indices[ii++] = base + (flip ? d : b);
        out.indices[ii++] = base + (flip ? b : d);
      }
    }
  }
}

}  // namespace fl
