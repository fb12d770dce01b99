#include "game/decor/FingerMover.h"

#include <cmath>

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

FL_DEFINE_TYPE(FingerMover)

void FingerMover::Update() {
  const float r = fl::Time::realtimeSinceStartup;
  if (auto* rect = GetComponent<fl::RectTransform>())
    rect->anchoredPosition.x = 25 - a * std::cos(2 * r);
}
