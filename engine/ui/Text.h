#pragma once
#include <string>

#include "engine/core/Component.h"

namespace fl {

// A line or a few of text, centred in its rectangle. An outline (outlineWidth reference pixels of
// outlineColor round every glyph) keeps it readable over any background.
class Text final : public Component {
  FL_TYPE(Text, Component)
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  int fontSize = 48;
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;

  static void Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("fontSize", &Text::fontSize)
        .Field("outlineColor", &Text::outlineColor)
        .Field("outlineWidth", &Text::outlineWidth);
  }
};

}  // namespace fl
