#include "engine/anim/AnimationClip.h"

namespace fl {

Vector3 ClipTrack::Sample(ClipProperty property, float time, const Vector3& rest,
                          std::array<CurveCursor, 3>& cursors) const {
  const auto& axes = curves[size_t(property)];
  const auto axis = [&](int i, float restValue) {
    return axes[i].length() > 0 ? axes[i].Evaluate(time, cursors[i]) : restValue;
  };
  // Built whole rather than written axis by axis into a copy of rest: this runs for every bone
  // every frame, and three single-float stores read back as one vector stall the load.
  return Vector3(axis(0, rest.x), axis(1, rest.y), axis(2, rest.z));
}

const ClipTrack* AnimationClip::Track(std::string_view path) const {
  for (const ClipTrack& t : tracks)
    if (t.path == path) return &t;
  return nullptr;
}

}  // namespace fl
