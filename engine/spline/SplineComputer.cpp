#include "engine/spline/SplineComputer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/spline/SplineSampler.h"
#include "engine/spline/SplineSystem.h"

namespace fl {

FL_DEFINE_TYPE(SplineComputer)

SplineComputer::~SplineComputer() {
  if (system_) system_->Leave(*this);
}

glm::mat4 SplineComputer::Conversion(SplineSpace from, SplineSpace to) const {
  if (from == to) return glm::mat4(1);
  return from == SplineSpace::Local ? transform().localToWorldMatrix()
                                    : transform().worldToLocalMatrix();
}

SplinePoint SplineComputer::GetPoint(int index, SplineSpace as) const {
  if (index < 0 || index >= pointCount()) return {};
  SplinePoint p = points_[size_t(index)];
  if (as != space) p.position = Vector3(Conversion(space, as) * glm::vec4(p.position, 1));
  return p;
}

Vector3 SplineComputer::ToOwnSpace(const Vector3& position, SplineSpace given) const {
  if (given == space) return position;
  return Vector3(Conversion(given, space) * glm::vec4(position, 1));
}

void SplineComputer::SetPoint(int index, const SplinePoint& point, SplineSpace given) {
  if (index < 0) return;
  SplinePoint own = point;
  own.position = ToOwnSpace(point.position, given);
  if (size_t(index) >= points_.size()) points_.resize(size_t(index) + 1, own);
  points_[size_t(index)] = own;
  changed_ = true;
}

void SplineComputer::SetPointPosition(int index, const Vector3& position, SplineSpace given) {
  SplinePoint p = index >= 0 && index < pointCount() ? points_[size_t(index)] : SplinePoint{};
  p.position = position;
  SetPoint(index, p, given);
}

void SplineComputer::SetPointSize(int index, float size) {
  if (index < 0 || index >= pointCount()) return;
  points_[size_t(index)].size = size;
  changed_ = true;
}

void SplineComputer::SetPoints(std::span<const SplinePoint> points, SplineSpace given) {
  points_.assign(points.begin(), points.end());
  if (given != space) {
    const glm::mat4 m = Conversion(given, space);
    for (SplinePoint& p : points_)
      p.position = Vector3(m * glm::vec4(p.position, 1));
  }
  changed_ = true;
}

int SplineComputer::sampleCount() const {
  return SplineSampler::SampleCount(pointCount(), sampleRate);
}

void SplineComputer::Rebuild() {
  Resample();
}

void SplineComputer::Resample() const {
  SplineSampler::Sample(points_, sampleRate, samples_);
  builtRate_ = sampleRate;
  changed_ = false;
  ++revision_;
}

const std::vector<SplineSample>& SplineComputer::samples() const {
  if (changed()) Resample();
  return samples_;
}

SplineSample SplineComputer::Evaluate(float fraction) const {
  SplineSample s = SplineSampler::AtFraction(samples(), fraction);
  if (space == SplineSpace::Local) {
    const glm::mat4 m = SpaceToWorld();
    const glm::mat3 linear(m);
    s.position = Vector3(m * glm::vec4(s.position, 1));
    const Vector3 d = linear * s.direction, n = linear * s.normal;
    if (glm::dot(d, d) > 0) s.direction = glm::normalize(d);
    if (glm::dot(n, n) > 0) s.normal = glm::normalize(n);
  }
  return s;
}

glm::mat4 SplineComputer::SpaceToWorld() const {
  return Conversion(space, SplineSpace::World);
}

void SplineComputer::LiveChanged(bool live) {
  if (live)
    gameObject().world().AddSystem<SplineSystem>().Join(*this);
  else if (system_)
    system_->Leave(*this);
}

}  // namespace fl
