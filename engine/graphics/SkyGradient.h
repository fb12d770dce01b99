#pragma once
// The sky behind the scene: a vertical gradient by viewing direction, from the horizon up to
// the zenith and down to the nadir. Without one the camera's background colour fills the view.
#include "engine/core/Component.h"

namespace fl {

class SkyGradient final : public Component {
  FL_TYPE(SkyGradient, Component)
 public:
  Color topColor{0.33f, 0.62f, 0.95f, 1};
  Color horizonColor{0.85f, 0.93f, 1, 1};
  Color bottomColor{0.75f, 0.85f, 0.95f, 1};

  // The colour seen looking along a direction with this upward component (-1..1).
  Color ColorAt(float up) const;

  static void Reflect(TypeBuilder<SkyGradient>& t) {
    t.Field("topColor", &SkyGradient::topColor)
        .Field("horizonColor", &SkyGradient::horizonColor)
        .Field("bottomColor", &SkyGradient::bottomColor);
  }
};

}  // namespace fl
