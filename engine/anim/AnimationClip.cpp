#include "engine/anim/AnimationClip.h"

namespace fl {

bool ClipTrack::Animates(ClipProperty property) const {
  for (const AnimationCurve& c : curves[size_t(property)])
    if (c.length() > 0) return true;
  return false;
}

Vector3 ClipTrack::Sample(ClipProperty property, float time, const Vector3& rest) const {
  const auto& axes = curves[size_t(property)];
  Vector3 out = rest;
  for (int i = 0; i < 3; ++i)
    if (axes[i].length() > 0) out[i] = axes[i].Evaluate(time);
  return out;
}

const ClipTrack* AnimationClip::Track(std::string_view path) const {
  for (const ClipTrack& t : tracks)
    if (t.path == path) return &t;
  return nullptr;
}

}  // namespace fl
