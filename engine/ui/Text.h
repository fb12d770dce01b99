#pragma once
#include <string>

#include "engine/core/Component.h"

namespace fl {

class Text final : public Component {
  FL_TYPE(Text, Component)
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  int fontSize = 48;

  static void Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
  }
};

}  // namespace fl
