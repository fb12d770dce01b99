#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace fl {

FL_DEFINE_TYPE(Canvas)

float Canvas::ScaleFor(float screenWidth, float screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (screenWidth <= 0 || screenHeight <= 0) return 1;
  if (fitReference)
    return std::min(screenWidth / referenceResolution.x, screenHeight / referenceResolution.y);
  // Blending in log space makes a screen twice as wide and half as tall come out at scale 1.
  const float w = std::log2(screenWidth / referenceResolution.x);
  const float h = std::log2(screenHeight / referenceResolution.y);
  return std::exp2(math::Lerp(w, h, matchWidthOrHeight));
}

}  // namespace fl
