#pragma once
// Keyframed motion of the nodes below an animated object. Each track moves one node, found by
// its path of names from the animated object ("Body/Chest/ArmR"; "" is the object itself), with
// curves for the x, y and z of its local position, of its local rotation as Euler angles in
// degrees (applied z, then x, then y, as every rotation of the engine) and of its local scale.
// Key times are seconds from the clip's start. A channel without keys is not the clip's
// business: the animator gives it the node's rest value (Animator.h).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"

namespace fl {

enum class ClipProperty : uint8_t { Position, Rotation, Scale };
inline constexpr int kClipPropertyCount = 3;

struct ClipTrack {
  std::string path;
  // curves[property][axis]; a curve without keys leaves that channel to the rest pose.
  std::array<std::array<AnimationCurve, 3>, kClipPropertyCount> curves;

  // Inline: asked for every bone every frame.
  bool Animates(ClipProperty property) const {
    const auto& axes = curves[size_t(property)];
    return axes[0].length() > 0 || axes[1].length() > 0 || axes[2].length() > 0;
  }
  // The property at `time`, each axis from its curve or else from `rest`; `cursors` (one per
  // axis) are the curves' cursors, kept by whoever samples the track frame after frame.
  Vector3 Sample(ClipProperty property, float time, const Vector3& rest,
                 std::array<CurveCursor, 3>& cursors) const;
};

class AnimationClip {
 public:
  // Where the clip was written, for messages: the content file and the JSON pointer of the clip
  // in it ("" for a clip file of its own).
  std::string file;
  std::string pointer;
  float length = 1;  // seconds
  std::vector<ClipTrack> tracks;

  const ClipTrack* Track(std::string_view path) const;
};

}  // namespace fl
