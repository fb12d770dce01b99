#include "game/decor/InfinityMovement.h"

#include <cmath>

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

FL_DEFINE_TYPE(InfinityMovement)

void InfinityMovement::Update() {
  const float t = 1.5f * fl::Time::time;
  const float k = 2 / (3 - std::cos(2 * t)) * 230 * 1.33f;
  if (auto* rect = GetComponent<fl::RectTransform>())
    rect->anchoredPosition = {20 + k * std::cos(t), 0.5f * k * std::sin(2 * t) - 55};
}
