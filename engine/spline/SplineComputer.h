#pragma once
// A spline on an object: control points (position and size) and the smooth curve through them
// (centripetal Catmull-Rom, see SplineSampler.h), cached as samples that evaluation reads.
//
// Points are kept in `space`: local to this object (they move with it) or world (they stay put).
// Every setter takes the space its position is given in, world by default, and converts it into
// the computer's own: a strand laid in world coordinates on a local-space computer parented to a
// cone rides with the cone from then on.
//
// Sampling: `sampleRate` samples per segment between two points, plus the last point, so
// sampleCount() is (points - 1) * sampleRate + 1. It follows the points at once; the samples
// themselves are rebuilt in the pre-draw phase of a frame in which anything changed (by the
// world's SplineSystem, made on demand), by Rebuild() at once, or just before an evaluation
// that would otherwise read stale ones. A disabled computer is left alone by the pre-draw phase.
//
// Fractions run evenly over the points: point j of n is at j / (n - 1).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/SplinePoint.h"
#include "engine/spline/SplineSample.h"
#include "engine/spline/SplineSpace.h"

namespace fl {

class SplineSystem;

class SplineComputer final : public Component {
  FL_TYPE(SplineComputer, Component)
 public:
  SplineSpace space = SplineSpace::Local;
  int sampleRate = 10;  // per segment; below 1 counts as 1

  ~SplineComputer() override;

  int pointCount() const { return int(points_.size()); }
  // In the computer's own space.
  const std::vector<SplinePoint>& points() const { return points_; }
  // A copy in the space asked for; a default point for an index out of range.
  SplinePoint GetPoint(int index, SplineSpace as = SplineSpace::World) const;

  // Sets point `index`; an index at or past the end adds points up to it (copies of this one,
  // so a gap never pulls the curve to the origin). A negative index is ignored.
  void SetPoint(int index, const SplinePoint& point, SplineSpace given = SplineSpace::World);
  void SetPointPosition(int index, const Vector3& position, SplineSpace given = SplineSpace::World);
  // Ignored for an index out of range.
  void SetPointSize(int index, float size);
  // Replaces every point (no allocation once the computer has held as many).
  void SetPoints(std::span<const SplinePoint> points, SplineSpace given = SplineSpace::World);

  // Of the current points, whether or not they have been sampled yet.
  int sampleCount() const;
  // Resamples now.
  void Rebuild();
  // Points or the sample rate changed since the last rebuild.
  bool changed() const { return changed_ || builtRate_ != sampleRate; }
  // Rebuilds so far: a mesh compares it to know when to follow.
  uint64_t revision() const { return revision_; }

  // The curve at a fraction in [0, 1] (clamped), in world space, from the cached samples.
  SplineSample Evaluate(float fraction) const;
  Vector3 EvaluatePosition(float fraction) const { return Evaluate(fraction).position; }
  // The cached samples in the computer's own space, rebuilt first if stale.
  const std::vector<SplineSample>& samples() const;
  // From the computer's space to world coordinates.
  glm::mat4 SpaceToWorld() const;

  static void Reflect(TypeBuilder<SplineComputer>& t) {
    t.Field("space", &SplineComputer::space)
        .Field("sampleRate", &SplineComputer::sampleRate)
        .Field("points", &SplineComputer::points_)
        .Operation("Rebuild", &SplineComputer::Rebuild);
  }

 protected:
  // In the world's SplineSystem exactly while live.
  void LiveChanged(bool live) override;

 private:
  friend class SplineSystem;
  // Positions in `from` to positions in `to`.
  glm::mat4 Conversion(SplineSpace from, SplineSpace to) const;
  Vector3 ToOwnSpace(const Vector3& position, SplineSpace given) const;
  void Resample() const;

  std::vector<SplinePoint> points_;
  mutable std::vector<SplineSample> samples_;
  mutable bool changed_ = true;
  mutable int builtRate_ = 0;
  mutable uint64_t revision_ = 0;
  SplineSystem* system_ = nullptr;  // while it rebuilds this one
  size_t systemSlot_ = 0;
};

}  // namespace fl
