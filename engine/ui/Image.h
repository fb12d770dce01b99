#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace fl {

class Image final : public Component {
  FL_TYPE(Image, Component)
 public:
  Sprite sprite;
  Color color{1, 1, 1, 1};
  float fillAmount = 1;  // 0..1 of the image drawn (health bars, timers)

  static void Reflect(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount);
  }
};

}  // namespace fl
