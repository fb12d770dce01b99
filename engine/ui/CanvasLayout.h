#pragma once
// Lays the interface out: every active element under an active canvas, in the order it is drawn
// (canvases in turn, then parents before children, siblings in order), with where it sits on its
// canvas, the alpha its groups multiply down to it, and whether a tap can reach it. The renderer
// draws from this and the pointer hit-tests against it, so what is seen is what is pressed.
//
// An element's RectTransform places its rectangle inside its parent's (see RectTransform.h);
// then its transform's local rotation about z and its local scale (x, y) turn and scale it about
// its pivot, and everything inside it with it, as a dial's pointer swings. The rest of the
// transform (its position, rotation about x and y) plays no part in the interface.
//
// canvases() holds the screen canvases first, in sorting order (they are drawn over the scene),
// then the world canvases, far to near, then the label canvases, far to near. A screen canvas's
// plane is the screen in pixels, origin bottom-left; a world canvas's plane is its own, in canvas
// units with the origin at its pivot, and planeToWorld puts it in the scene; a label canvas's
// plane is the screen again, with its rectangle where the label was placed (see Canvas.h).
// Labels are placed only when the build is given the eye's view-projection; without it (a tap
// being routed) they are all hidden. Storage is reused from one build to the next.
#include <cstdint>
#include <vector>

#include "engine/ui/Affine2.h"
#include "engine/ui/Rect.h"

namespace fl {

class Canvas;
class GameObject;
class Image;
class Text;
class Transform;
class World;

struct UiElement {
  GameObject* object = nullptr;
  Rect local;         // its rectangle as its anchors place it, before its rotation and scale
  Affine2 toPlane;    // from `local` onto its canvas's plane
  Affine2 fromPlane;  // back again (all zero when it is scaled to nothing)
  Rect rect;          // its bounds on the plane: exactly its rectangle when it is not turned
  float alpha = 1;    // the product of the groups above and on it
  float scale = 1;    // plane units per reference pixel up its height
  bool raycastTarget = true;     // no group on the way blocks taps
  uint32_t canvas = 0;           // its canvas in CanvasLayout::canvases()
  const Image* image = nullptr;  // enabled image, or null
  const Text* text = nullptr;    // enabled text, or null

  // Whether a point of the plane lies on the element as it is drawn, turned and scaled.
  bool Contains(Vector2 planePoint) const;
};

struct UiCanvas {
  const Canvas* canvas = nullptr;
  bool worldSpace = false;
  bool label = false;
  bool hidden = false;        // a label left out: behind the eye, too far, or over the interface
  Rect placed;                // a label's rectangle on the screen
  float scale = 1;            // plane units per reference pixel, before any element's scale
  glm::mat4 planeToWorld{1};  // world canvases: from the plane (z = 0) into the scene
  uint32_t first = 0, count = 0;  // its elements in elements()
  float depth = 0;                // world canvases: distance in front of the camera
};

class CanvasLayout {
 public:
  // `camera`, when given, is the eye world canvases that face the camera turn to and that orders
  // world canvases far to near; without one they stand as their transforms put them, in scene
  // order. `viewProjection` is the eye's, which places labels on the screen.
  void Build(const World& world, float screenWidth, float screenHeight,
             const Transform* camera = nullptr, const glm::mat4* viewProjection = nullptr);
  const std::vector<UiElement>& elements() const { return elements_; }
  const std::vector<UiCanvas>& canvases() const { return canvases_; }
  // The element of this object, or null when it is not laid out (inactive, not under a canvas).
  const UiElement* Find(const GameObject& object) const;
  // Where a point of the element's own rectangle is in the scene (world canvases), or on the
  // screen with z = 0 (screen canvases).
  Vector3 WorldPoint(const UiElement& element, Vector2 localPoint) const;

 private:
  void Gather(const World& world, const Transform* camera);
  // Where a label goes on the screen and its pixels per canvas unit; false when it cannot show.
  bool PlaceLabel(UiCanvas& label, const Transform* camera, const glm::mat4* viewProjection) const;
  // Hides the labels that would overlap anything the screen canvases draw.
  void HideCoveredLabels();
  void Visit(GameObject& object, const Rect& parentLocal, const Affine2& parentToPlane,
             float canvasScale, float alpha, bool raycast, uint32_t canvas);

  std::vector<UiElement> elements_;
  std::vector<UiCanvas> canvases_;
  std::vector<UiCanvas> worldScratch_, labelScratch_;
  Rect screen_;
};

}  // namespace fl
