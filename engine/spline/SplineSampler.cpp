#include "engine/spline/SplineSampler.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {

constexpr float kTinyKnot = 1e-3f;  // sqrt of a 1e-6 chord: points on top of each other

float KnotStep(const Vector3& a, const Vector3& b) {
  return std::sqrt(glm::length(b - a));
}

// One segment in Hermite form: from p1 to p2 with end tangents m1, m2 over u in [0, 1].
struct Segment {
  Vector3 p1, p2, m1{0}, m2{0};

  Segment(Vector3 p0, Vector3 a, Vector3 b, Vector3 p3) : p1(a), p2(b) {
    const float t12 = KnotStep(a, b);
    if (t12 < kTinyKnot) return;  // a standstill: the segment stays on its point
    if (KnotStep(p0, a) < kTinyKnot) p0 = 2.0f * a - b;
    if (KnotStep(b, p3) < kTinyKnot) p3 = 2.0f * b - a;
    const float t01 = KnotStep(p0, a), t23 = KnotStep(b, p3);
    m1 = ((a - p0) / t01 - (b - p0) / (t01 + t12) + (b - a) / t12) * t12;
    m2 = ((b - a) / t12 - (p3 - a) / (t12 + t23) + (p3 - b) / t23) * t12;
  }
  Vector3 Position(float u) const {
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p1 + (u3 - 2 * u2 + u) * m1 + (-2 * u3 + 3 * u2) * p2 +
           (u3 - u2) * m2;
  }
  Vector3 Velocity(float u) const {
    const float u2 = u * u;
    return (6 * u2 - 6 * u) * p1 + (3 * u2 - 4 * u + 1) * m1 + (6 * u - 6 * u2) * p2 +
           (3 * u2 - 2 * u) * m2;
  }
};

bool Usable(const Vector3& v) {
  return glm::dot(v, v) > 1e-12f;
}

// Samples whose velocity vanished (a standstill, a cusp) take the direction of the nearest
// sample before them, or after them at the start; a curve that never moves faces +z.
void FillDirections(std::vector<SplineSample>& s) {
  int firstGood = -1;
  for (size_t i = 0; i < s.size(); ++i) {
    if (Usable(s[i].direction)) {
      s[i].direction = glm::normalize(s[i].direction);
      if (firstGood < 0) firstGood = int(i);
    } else if (firstGood >= 0) {
      s[i].direction = s[i - 1].direction;
    }
  }
  const Vector3 lead = firstGood >= 0 ? s[size_t(firstGood)].direction : Vector3(0, 0, 1);
  for (int i = 0; i < (firstGood >= 0 ? firstGood : int(s.size())); ++i)
    s[size_t(i)].direction = lead;
}

Vector3 FirstNormal(const Vector3& direction) {
  for (const Vector3 up : {Vector3(0, 1, 0), Vector3(0, 0, -1)}) {
    const Vector3 n = up - glm::dot(up, direction) * direction;
    if (glm::dot(n, n) > 1e-6f) return glm::normalize(n);
  }
  return {0, 1, 0};  // not reached: the two ups cannot both be parallel to one direction
}

// Rotation-minimising frames by double reflection (Wang, Juettler, Zheng and Liu, 2008): reflect
// the frame in the plane between two samples, then in the plane that takes the reflected tangent
// onto the next tangent.
void FillNormals(std::vector<SplineSample>& s) {
  if (s.empty()) return;
  s[0].normal = FirstNormal(s[0].direction);
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    Vector3 r = s[i].normal;
    Vector3 t = s[i].direction;
    const Vector3 v1 = s[i + 1].position - s[i].position;
    const float c1 = glm::dot(v1, v1);
    if (c1 > 1e-12f) {
      r -= (2 / c1) * glm::dot(v1, r) * v1;
      t -= (2 / c1) * glm::dot(v1, t) * v1;
    }
    const Vector3 v2 = s[i + 1].direction - t;
    const float c2 = glm::dot(v2, v2);
    if (c2 > 1e-12f) r -= (2 / c2) * glm::dot(v2, r) * v2;
    // Keep it exact: at right angles to the tangent and of unit length.
    r -= glm::dot(r, s[i + 1].direction) * s[i + 1].direction;
    s[i + 1].normal = Usable(r) ? glm::normalize(r) : FirstNormal(s[i + 1].direction);
  }
}

}  // namespace

int SplineSampler::SampleCount(int points, int sampleRate) {
  if (points <= 0) return 0;
  return (points - 1) * std::max(sampleRate, 1) + 1;
}

void SplineSampler::Sample(std::span<const SplinePoint> points, int sampleRate,
                           std::vector<SplineSample>& out) {
  const int rate = std::max(sampleRate, 1);
  const int n = int(points.size());
  out.resize(size_t(SampleCount(n, rate)));
  if (n == 0) return;
  for (int i = 0; i + 1 < n; ++i) {
    const Vector3& a = points[size_t(i)].position;
    const Vector3& b = points[size_t(i + 1)].position;
    const Vector3 before = i > 0 ? points[size_t(i - 1)].position : 2.0f * a - b;
    const Vector3 after = i + 2 < n ? points[size_t(i + 2)].position : 2.0f * b - a;
    const Segment seg(before, a, b, after);
    for (int k = 0; k < rate; ++k) {
      const float u = float(k) / float(rate);
      SplineSample& s = out[size_t(i * rate + k)];
      s.position = k == 0 ? a : seg.Position(u);
      s.direction = seg.Velocity(u);
      s.size = math::Lerp(points[size_t(i)].size, points[size_t(i + 1)].size, u);
    }
  }
  SplineSample& last = out.back();
  last.position = points.back().position;
  last.size = points.back().size;
  last.direction = Vector3(0);
  if (n > 1) {
    const Vector3& a = points[size_t(n - 2)].position;
    const Vector3 before = n > 2 ? points[size_t(n - 3)].position : 2.0f * a - last.position;
    last.direction = Segment(before, a, last.position, 2.0f * last.position - a).Velocity(1);
  }
  FillDirections(out);
  FillNormals(out);
  out[0].distance = 0;
  for (size_t i = 1; i < out.size(); ++i)
    out[i].distance = out[i - 1].distance + glm::length(out[i].position - out[i - 1].position);
}

SplineSample SplineSampler::Blend(const SplineSample& a, const SplineSample& b, float t) {
  SplineSample s;
  s.position = a.position + (b.position - a.position) * t;
  s.size = a.size + (b.size - a.size) * t;
  s.distance = a.distance + (b.distance - a.distance) * t;
  const Vector3 d = a.direction + (b.direction - a.direction) * t;
  s.direction = Usable(d) ? glm::normalize(d) : a.direction;
  Vector3 n = a.normal + (b.normal - a.normal) * t;
  n -= glm::dot(n, s.direction) * s.direction;
  s.normal = Usable(n) ? glm::normalize(n) : a.normal;
  return s;
}

SplineSample SplineSampler::AtFraction(std::span<const SplineSample> samples, float fraction) {
  if (samples.empty()) return {};
  if (samples.size() == 1) return samples[0];
  const float f = fraction > 0 ? std::min(fraction, 1.0f) : 0;  // NaN counts as 0
  const float x = f * float(samples.size() - 1);
  const size_t i = std::min(size_t(x), samples.size() - 2);
  return Blend(samples[i], samples[i + 1], x - float(i));
}

SplineSample SplineSampler::AtDistance(std::span<const SplineSample> samples, float distance) {
  if (samples.empty()) return {};
  if (samples.size() == 1 || !(distance > 0)) return samples[0];
  if (distance >= samples.back().distance) return samples.back();
  // The first sample beyond the distance; the one before it is at or before it.
  const auto next = std::upper_bound(samples.begin() + 1, samples.end(), distance,
                                     [](float d, const SplineSample& s) { return d < s.distance; });
  const SplineSample& b = *next;
  const SplineSample& a = *(next - 1);
  const float span = b.distance - a.distance;
  return Blend(a, b, span > 0 ? (distance - a.distance) / span : 0);
}

}  // namespace fl
