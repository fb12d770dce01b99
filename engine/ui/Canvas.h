#pragma once
// The root of an interface.
//
// A screen canvas (the default) covers the whole screen. Its interface is designed for a
// reference resolution and scaled to the real screen, matching its width (0), its height (1) or
// a blend between, so a layout made for 1080 x 1920 holds on any phone. Only a canvas at the top
// of the scene counts as one.
//
// A world canvas is a panel in the scene, anywhere in the hierarchy (a health bar on the boss, a
// label over a unit). Its own RectTransform gives its size and pivot in canvas units, and its
// transform places it: the pivot sits at the transform's position and the transform's scale
// turns canvas units into world units (size 200 x 40 at scale 0.01 is 2 x 0.4 in the world).
// With faceCamera it keeps its position and scale but always shows its face to the camera,
// upright on the screen. It is drawn with the scene, hidden behind what stands in front of it,
// and takes no taps.
//
// `pressClip` names the clip (of content/sounds/) that a press on any control under the canvas
// plays, unless the control names its own.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/CanvasRenderMode.h"

namespace fl {

class Canvas final : public Component {
  FL_TYPE(Canvas, Component)
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::Screen;
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;     // higher draws on top of lower (screen canvases)
  bool faceCamera = false;  // world canvases: turned to the camera, whatever their rotation
  std::string pressClip;    // played by a press on a control under it; empty: none

  // Screen pixels per reference pixel on a screen of this size (screen canvases).
  float ScaleFor(float screenWidth, float screenHeight) const;

  static void Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("faceCamera", &Canvas::faceCamera)
        .Field("pressClip", &Canvas::pressClip);
  }
};

}  // namespace fl
