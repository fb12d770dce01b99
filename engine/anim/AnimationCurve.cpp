#include "engine/anim/AnimationCurve.h"

#include "engine/core/Json.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}

float Segment(const Keyframe& a, const Keyframe& b, float time) {
  const float span = b.time - a.time;
  if (!(span > 0)) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

Keyframe LoadKey(const Json& v, LoadContext& ctx) {
  Keyframe k;
  if (v.is_array()) {
    if (v.size() != 2 && v.size() != 4)
      ctx.Fail("a key [time, value] or [time, value, inTangent, outTangent]");
    float* fields[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
    for (size_t i = 0; i < v.size(); ++i) {
      LoadContext::Scope s(ctx, i);
      FieldTraits<float>::Load(*fields[i], v[i], ctx);
    }
    return k;
  }
  if (!v.is_object()) ctx.Fail("a key: [time, value, ...] or {\"time\", \"value\", ...}");
  if (!v.contains("time") || !v.contains("value")) ctx.Fail("a key with \"time\" and \"value\"");
  for (auto it = v.begin(); it != v.end(); ++it) {
    LoadContext::Scope s(ctx, it.key());
    float* field = it.key() == "time"         ? &k.time
                   : it.key() == "value"      ? &k.value
                   : it.key() == "inTangent"  ? &k.inTangent
                   : it.key() == "outTangent" ? &k.outTangent
                                              : nullptr;
    if (!field) ctx.Fail("time, value, inTangent or outTangent");
    FieldTraits<float>::Load(*field, it.value(), ctx);
  }
  return k;
}
AnimationCurve LoadKeys(const Json& list, LoadContext& ctx) {
  if (!list.is_array()) ctx.Fail("a curve: an array of keys");
  std::vector<Keyframe> keys;
  keys.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    LoadContext::Scope s(ctx, i);
    keys.push_back(LoadKey(list[i], ctx));
    if (i > 0 && keys[i].time < keys[i - 1].time) ctx.Fail("keys in increasing time");
  }
  return AnimationCurve(std::move(keys));
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  float held = 0;
  if (Held(time, held)) return held;
  const size_t i = SegmentAt(time);
  return Segment(keys_[i], keys_[i + 1], time);
}

float AnimationCurve::Evaluate(float time, CurveCursor& cursor) const {
  float held = 0;
  if (Held(time, held)) return held;
  // Inside the keys exactly one segment holds the time, so however it is found it is the one the
  // search finds. A play head mostly stays in its segment or moves on to the next, and a loop
  // starts over in the first.
  size_t i = cursor.segment;
  if (!InSegment(i, time)) {
    if (InSegment(i + 1, time))
      ++i;
    else if (InSegment(0, time))
      i = 0;
    else
      i = SegmentAt(time);
    cursor.segment = uint32_t(i);
  }
  return Segment(keys_[i], keys_[i + 1], time);
}

bool AnimationCurve::Held(float time, float& value) const {
  if (keys_.empty()) {
    value = 0;
  } else if (!(time > keys_.front().time)) {  // NaN lands here too
    value = keys_.front().value;
  } else if (time >= keys_.back().time) {
    value = keys_.back().value;
  } else {
    return false;
  }
  return true;
}

size_t AnimationCurve::SegmentAt(float time) const {
  Keyframe probe;
  probe.time = time;
  return size_t(std::upper_bound(keys_.begin(), keys_.end(), probe, ByTime) - keys_.begin()) - 1;
}

bool AnimationCurve::InSegment(size_t i, float time) const {
  return i + 1 < keys_.size() && keys_[i].time <= time && time < keys_[i + 1].time;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, ByTime);
  const int index = int(at - keys_.begin());
  keys_.insert(at, key);
  return index;
}

void FieldTraits<AnimationCurve>::Load(AnimationCurve& out, const Json& v, LoadContext& ctx) {
  if (v.is_object()) {
    if (v.size() != 1 || !v.contains("keys")) ctx.Fail("a curve: [keys...] or {\"keys\": [...]}");
    LoadContext::Scope s(ctx, "keys");
    out = LoadKeys(v["keys"], ctx);
    return;
  }
  out = LoadKeys(v, ctx);
}

void FieldTraits<AnimationCurve>::Dump(const AnimationCurve& curve, Json& out) {
  out = Json::array();
  for (const Keyframe& k : curve.keys())
    out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
}

}  // namespace fl
