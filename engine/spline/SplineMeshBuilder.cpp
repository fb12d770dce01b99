#include "engine/spline/SplineMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/spline/SplineSampler.h"

namespace fl {

namespace {

constexpr float kSameDepth = 1e-5f;  // shares closer than this are one ring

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

}  // namespace

void SplineMeshBuilder::Prepare(const Mesh& segment, const Quaternion& rotation) {
  vertices_.resize(segment.vertices.size());
  float zMin = std::numeric_limits<float>::max(), zMax = std::numeric_limits<float>::lowest();
  for (size_t i = 0; i < vertices_.size(); ++i) {
    const MeshVertex& v = segment.vertices[i];
    vertices_[i] = {rotation * v.position, rotation * v.normal, v.uv, 0};
    zMin = std::min(zMin, vertices_[i].position.z);
    zMax = std::max(zMax, vertices_[i].position.z);
  }
  const float depth = zMax - zMin;
  shares_.clear();
  for (const Vertex& v : vertices_)
    shares_.push_back(depth > 1e-6f ? (v.position.z - zMin) / depth : 0.5f);
  std::sort(shares_.begin(), shares_.end());
  shares_.erase(std::unique(shares_.begin(), shares_.end(),
                            [](float a, float b) { return b - a < kSameDepth; }),
                shares_.end());
  for (Vertex& v : vertices_) {
    const float share = depth > 1e-6f ? (v.position.z - zMin) / depth : 0.5f;
    // The ring this share was merged into: the last one at or below it.
    const auto ring = std::upper_bound(shares_.begin(), shares_.end(), share + kSameDepth / 2);
    v.depth = uint32_t(std::max<ptrdiff_t>(ring - shares_.begin() - 1, 0));
  }
}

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

  const glm::mat4 place = toMesh ? *toMesh : glm::mat4(1);
  const glm::mat3 linear(place);
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  const bool mirroredSpace = glm::determinant(linear) < 0;
  size_t vi = 0, ii = 0;
  for (const SplineMeshChannel& c : channels) {
    const Mesh* segment = c.Segment();
    if (!segment || c.count <= 0) continue;
    Prepare(*segment, c.rotation);
    float zMin = std::numeric_limits<float>::max(), zMax = std::numeric_limits<float>::lowest();
    for (const Vertex& v : vertices_)
      zMin = std::min(zMin, v.position.z), zMax = std::max(zMax, v.position.z);
    const float piece = length / float(c.count);
    const float stretch = zMax - zMin > 1e-6f ? piece / (zMax - zMin) : 1;
    // Mirroring the segment (a negative scale) or the space turns its triangles inside out.
    const bool flip = (c.scale.x * c.scale.y < 0) != mirroredSpace;
    frames_.resize(shares_.size());
    for (int k = 0; k < c.count; ++k) {
      const float pieceStart = start + float(k) * piece;
      const std::span<const SplineSample> near = Around(samples, pieceStart, pieceStart + piece);
      for (size_t r = 0; r < shares_.size(); ++r) {
        const SplineSample s = SplineSampler::AtDistance(near, pieceStart + shares_[r] * piece);
        const Vector3 right = s.right();
        frames_[r] = {Vector3(place * glm::vec4(s.position, 1)),
                      linear * right,
                      linear * s.normal,
                      normalMatrix * right,
                      normalMatrix * s.normal,
                      normalMatrix * s.direction,
                      std::max(s.size, 0.0f)};
      }
      const uint32_t base = uint32_t(vi);
      for (const Vertex& v : vertices_) {
        const Frame& f = frames_[v.depth];
        const float across = c.scale.x * f.size, up = c.scale.y * f.size;
        const Vector3 position = f.position + f.right * (v.position.x * across + c.offset.x) +
                                 f.up * (v.position.y * up + c.offset.y);
        const Vector3 normal = f.normalRight * (v.normal.x / AwayFromZero(across)) +
                               f.normalUp * (v.normal.y / AwayFromZero(up)) +
                               f.normalAlong * (v.normal.z / stretch);
        out.vertices[vi++] = {position, UnitOr(normal, f.normalUp), v.uv};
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
