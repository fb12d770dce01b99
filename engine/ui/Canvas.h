#pragma once
// The root of an interface.
//
// A screen canvas (the default) covers the whole screen. Its interface is designed for a
// reference resolution and scaled to the real screen, matching its width (0), its height (1) or
// a blend between, so a layout made for 1080 x 1920 holds on any phone. With fitReference it is
// scaled instead so that the whole reference rectangle fits inside the screen: on a phone held
// upright, however tall, its short side matches the reference's short side, and a wide desktop
// window matches its height, so nothing laid out for the reference ever runs off an edge or
// into its neighbour. Only a canvas at the top of the scene counts as one.
//
// A world canvas is a panel in the scene, anywhere in the hierarchy (a health bar over a
// character, a label over an object). Its own RectTransform gives its size and pivot in canvas
// units, and its transform places it: the pivot sits at the transform's position and the
// transform's scale turns canvas units into world units (size 200 x 40 at scale 0.01 is 2 x 0.4 in
// the world). With faceCamera it keeps its position and scale but always shows its face to the
// camera, upright on the screen. It is drawn with the scene, hidden behind what stands in front of
// it, and takes no taps.
//
// A label canvas is a world canvas's rectangle laid flat on the screen: its pivot sits where its
// transform's position appears, and it is as large as a world canvas of that scale would look
// there, but never smaller than labelMinHeight nor larger than labelMaxHeight (its height, as a
// fraction of the screen's short side), so a name over the scene neither shrinks to dots on the
// horizon nor fills the view as it passes the camera. It is pushed back inside the screen where it
// would cross an edge; it is left out once the point it names is off the screen by more than the
// label's own size, beyond labelFarDistance (world units ahead of the camera, 0 for no limit)
// and wherever it would overlap something the screen interface draws. It takes no taps.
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
  bool fitReference = false;  // screen canvases: fit the reference inside (see above)
  int sortingOrder = 0;       // higher draws on top of lower (screen canvases)
  bool faceCamera = false;    // world canvases: turned to the camera, whatever their rotation
  float labelMinHeight = 0.05f;
  float labelMaxHeight = 0.1f;
  float labelFarDistance = 0;
  std::string pressClip;  // played by a press on a control under it; empty: none

  // Screen pixels per reference pixel on a screen of this size (screen canvases).
  float ScaleFor(float screenWidth, float screenHeight) const;

  static void Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("fitReference", &Canvas::fitReference)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("faceCamera", &Canvas::faceCamera)
        .Field("labelMinHeight", &Canvas::labelMinHeight)
        .Field("labelMaxHeight", &Canvas::labelMaxHeight)
        .Field("labelFarDistance", &Canvas::labelFarDistance)
        .Field("pressClip", &Canvas::pressClip);
  }
};

}  // namespace fl
