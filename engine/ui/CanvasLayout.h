#pragma once
// Lays the interface out on the screen: every active element under an active canvas, in the
// order it is drawn (canvases by sorting order, then parents before children, siblings in
// order), with its rectangle in screen pixels, the alpha its groups multiply down to it, and
// whether a tap can reach it. The renderer draws from this and the pointer hit-tests against
// it, so what is seen is what is pressed. Storage is reused from one build to the next.
#include <vector>

#include "engine/ui/Rect.h"

namespace fl {

class Canvas;
class GameObject;
class Image;
class Text;
class World;

struct UiElement {
  GameObject* object = nullptr;
  Rect rect;                     // screen pixels, bottom-left origin
  float alpha = 1;               // the product of the groups above and on it
  float scale = 1;               // screen pixels per reference pixel here (font sizes)
  bool raycastTarget = true;     // no group on the way blocks taps
  const Image* image = nullptr;  // enabled image, or null
  const Text* text = nullptr;    // enabled text, or null
};

class CanvasLayout {
 public:
  void Build(const World& world, float screenWidth, float screenHeight);
  const std::vector<UiElement>& elements() const { return elements_; }
  // The element of this object, or null when it is not laid out (inactive, not under a canvas).
  const UiElement* Find(const GameObject& object) const;

 private:
  // Places a child relative to its parent: p -> p * scale + offset, applied after layout.
  struct Mapping {
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    Vector2 Apply(Vector2 p) const { return p * scale + offset; }
  };
  void Visit(GameObject& object, const Rect& parentLayout, const Mapping& parentMapping,
             float canvasScale, float alpha, bool raycast);

  std::vector<UiElement> elements_;
  std::vector<const Canvas*> canvases_;
};

}  // namespace fl
