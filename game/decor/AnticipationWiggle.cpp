#include "game/decor/AnticipationWiggle.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

FL_DEFINE_TYPE(AnticipationWiggle)

void AnticipationWiggle::Update() {
  const float t = fl::Time::time;
  ampl = std::pow(std::max(0.0f, std::sin(t)), 1.5f);
  transform().SetRotation(fl::math::Euler(0, 0, std::sin(8 * t) * ampl * 10));
}
