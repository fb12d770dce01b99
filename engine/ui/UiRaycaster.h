#pragma once
// Which control a tap at a screen point reaches. The topmost image or text of a screen canvas
// under the point, turned and scaled as it is drawn, that taps can reach catches it (even a fully
// transparent one: an invisible full-screen image is how a "tap anywhere" layer is made); the
// tap then goes to the nearest enabled button or toggle on that object or above it, which acts
// when it is pressable. Only that one control acts, whatever lies under it. Every tap is the
// game's as well (steering, battle taps), whether a control takes it or not (see
// PointerRouter.h). World canvases take no taps.
#include "engine/core/Math.h"
#include "engine/ui/CanvasLayout.h"

namespace fl {

class Selectable;

class UiRaycaster {
 public:
  // The topmost element that catches a tap at `point`, or null.
  static const UiElement* TopmostAt(const CanvasLayout& layout, Vector2 point);
  // The control that would receive a tap at `point`, pressable or not, or null.
  static Selectable* HandlerAt(const CanvasLayout& layout, Vector2 point);

  // Lays the world's interface out for the screen and presses the control under `point`.
  // True when a control was pressed.
  bool PressAt(const World& world, Vector2 point, float screenWidth, float screenHeight);

 private:
  CanvasLayout layout_;
};

}  // namespace fl
