#pragma once
// An axis-aligned rectangle in screen pixels, origin at the bottom-left corner, y up.
#include "engine/core/Math.h"

namespace fl {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // Half-open, so two rectangles that share an edge never both contain a point on it.
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace fl
