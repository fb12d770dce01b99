#pragma once
// Keeps an element inside the part of the screen that nothing covers: a phone's notch, its
// rounded corners and its home bar. On a screen canvas its rectangle is the screen less the
// insets the platform reports (pixels; all zero where it reports none), whatever its parent and
// RectTransform say, so the corner controls hung from it stay clear of those edges on any phone.
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace fl {

// Pixels along each edge of the screen that something covers.
struct ScreenInsets {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool operator==(const ScreenInsets&) const = default;
};

class SafeArea final : public Component {
  FL_TYPE(SafeArea, Component)
 public:
  // What the platform reports for the screen it draws on; set before the interface is laid out.
  static inline ScreenInsets insets{};

  // The safe part of a screen of this size.
  static Rect Inside(const Rect& screen) {
    const float w = std::max(0.0f, screen.width - insets.left - insets.right);
    const float h = std::max(0.0f, screen.height - insets.bottom - insets.top);
    return {screen.x + insets.left, screen.y + insets.bottom, w, h};
  }

  static void Reflect(TypeBuilder<SafeArea>&) {}
};

}  // namespace fl
