#pragma once
// Turns control points into the cached samples a spline computer evaluates from, and looks
// samples up by fraction or by distance.
//
// The curve is a centripetal Catmull-Rom spline (knots spaced by the square root of the chord
// lengths). Like every Catmull-Rom spline it passes through each point, so a line lies exactly
// where its points were laid; unlike the uniform kind it forms no cusp or loop within a segment and
// hardly overshoots where points bunch up and then spread out, which is just what a line laid while
// moving does when what lays it jumps or stops. The first and last segments use a neighbour
// mirrored through the end point, so the curve starts and ends heading straight at its next point.
// A point on top of its neighbour is skipped over the same way, so repeated points never divide by
// zero.
//
// Samples: `sampleRate` per segment between two points, plus one at the last point, so point j
// is sample j * sampleRate exactly, and a fraction f along the spline is sample f * (count - 1):
// the fraction runs evenly over the points (point j at j / (points - 1)), not over the length.
// Each sample carries a frame that turns as little as it can from one sample to the next
// (a rotation-minimising frame, by double reflection), starting from the points' +y, so a flat
// segment mesh does not twist along a winding strand.
#include <span>
#include <vector>

#include "engine/spline/SplinePoint.h"
#include "engine/spline/SplineSample.h"

namespace fl {

class SplineSampler {
 public:
  // 0 without points, 1 for a single point, else (points - 1) * rate + 1; a rate below 1
  // counts as 1.
  static int SampleCount(int points, int sampleRate);
  // Fills `out` (its storage is reused).
  static void Sample(std::span<const SplinePoint> points, int sampleRate,
                     std::vector<SplineSample>& out);
  // Between the two nearest samples; the fraction is clamped to [0, 1]. A default sample when
  // there are none.
  static SplineSample AtFraction(std::span<const SplineSample> samples, float fraction);
  // The same by distance along the curve, clamped to [0, its length].
  static SplineSample AtDistance(std::span<const SplineSample> samples, float distance);
  static float Length(std::span<const SplineSample> samples) {
    return samples.empty() ? 0 : samples.back().distance;
  }
  // a..b at t, with the direction and normal kept unit length and at right angles.
  static SplineSample Blend(const SplineSample& a, const SplineSample& b, float t);
};

}  // namespace fl
