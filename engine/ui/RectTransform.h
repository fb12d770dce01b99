#pragma once
// Where an interface element sits inside its parent's rectangle. Its corners are tied to
// anchor points given as fractions of the parent (0,0 bottom-left, 1,1 top-right); with both
// anchors at one point the element keeps its size and sits at anchoredPosition from that point,
// so a label anchored to the top-right corner stays there on any aspect ratio; with anchors
// apart it stretches with the parent. sizeDelta is how much larger than the anchors' span it is,
// and the pivot (a fraction of the element) is the point that anchoredPosition places and
// that scaling keeps still. Lengths are in the canvas's reference pixels (see Canvas.h).
// An element without one fills its parent.
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace fl {

class RectTransform final : public Component {
  FL_TYPE(RectTransform, Component)
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 anchoredPosition{0, 0};

  // This element's rectangle inside `parent`, with reference lengths multiplied by `scale`.
  Rect Place(const Rect& parent, float scale) const;

  static void Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
  }
};

}  // namespace fl
