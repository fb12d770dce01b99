#include "engine/graphics/SkyGradient.h"

#include <cmath>

namespace fl {

Color SkyGradient::ColorAt(float up) const {
  // The square root keeps the pale band near the horizon narrow, as a real sky's is.
  const float t = std::sqrt(std::min(std::abs(up), 1.0f));
  return math::Lerp(horizonColor, up >= 0 ? topColor : bottomColor, t);
}

}  // namespace fl
