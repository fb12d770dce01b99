#pragma once
// A value over time drawn through keyframes: between two keys a cubic Hermite segment shaped by
// the first key's out-tangent and the second key's in-tangent (slopes, value per unit of time);
// before the first key and after the last the curve holds their values. An infinite tangent
// makes a step: the segment keeps its first key's value up to the next key.
//
// Content writes a curve as an array of keys, each [time, value] (flat tangents) or
// [time, value, inTangent, outTangent] or {"time", "value", "inTangent", "outTangent"}, in
// increasing time. The game's hop and glide profiles are such curves, sampled on [0, 1].
#include <cstdint>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace fl {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

// Where a curve was last sampled, for code that samples it again and again at times that move
// on a little (an animator, frame after frame): the next sample looks at that segment and the
// one after before it searches. Any value is safe; one that does not fit is searched afresh.
struct CurveCursor {
  uint32_t segment = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time here, so code may list them in any order.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // From (t0, v0) to (t1, v1) in a straight line.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1), flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  // 0 for a curve without keys.
  float Evaluate(float time) const;
  // The same value, found from where `cursor` says the last sample was (and kept there).
  float Evaluate(float time, CurveCursor& cursor) const;
  // Inserts in time order; returns the index of the new key.
  int AddKey(const Keyframe& key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return int(keys_.size()); }

  bool operator==(const AnimationCurve&) const = default;

 private:
  // Without keys, before the first or from the last on, the curve holds a value: true then,
  // with that value.
  bool Held(float time, float& value) const;
  // The segment [keys_[i].time, keys_[i + 1].time) that holds a time inside the keys: i.
  size_t SegmentAt(float time) const;
  bool InSegment(size_t i, float time) const;

  std::vector<Keyframe> keys_;
};

template <>
struct FieldTraits<AnimationCurve> {
  static void Load(AnimationCurve& out, const Json& v, LoadContext& ctx);
  static void Dump(const AnimationCurve& curve, Json& out);
};

}  // namespace fl
