#include "game/decor/ArrowWiggle.h"

#include <cmath>

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

FL_DEFINE_TYPE(ArrowWiggle)

void ArrowWiggle::Update() {
  time += fl::Time::unscaledDeltaTime;
  if (auto* rect = GetComponent<fl::RectTransform>())
    rect->anchoredPosition = {0, std::sin(3 * time) * amplitude};
}
