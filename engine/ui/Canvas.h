#pragma once
// The root of a screen-space interface. Its rectangle is the whole screen; the interface is
// designed for a reference resolution and scaled to the real screen, matching its width (0),
// its height (1) or a blend between, so a layout made for 1080 x 1920 holds on any phone.
#include "engine/core/Component.h"

namespace fl {

class Canvas final : public Component {
  FL_TYPE(Canvas, Component)
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;  // higher draws on top of lower

  // Screen pixels per reference pixel on a screen of this size.
  float ScaleFor(float screenWidth, float screenHeight) const;

  static void Reflect(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
  }
};

}  // namespace fl
