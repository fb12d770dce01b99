#include "engine/ui/RectTransform.h"

namespace fl {

FL_DEFINE_TYPE(RectTransform)

Rect RectTransform::Place(const Rect& parent, float scale) const {
  const Vector2 size(parent.width, parent.height);
  const Vector2 lo = parent.min() + anchorMin * size;
  const Vector2 hi = parent.min() + anchorMax * size;
  const Vector2 position = anchoredPosition * scale;
  const Vector2 grow = sizeDelta * scale;
  const Vector2 min = lo + position - grow * pivot;
  const Vector2 max = hi + position + grow * (Vector2(1) - pivot);
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

}  // namespace fl
