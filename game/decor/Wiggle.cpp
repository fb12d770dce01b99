#include "game/decor/Wiggle.h"

#include <cmath>

#include "engine/time/Time.h"

FL_DEFINE_TYPE(Wiggle)

void Wiggle::Update() {
  time += fl::Time::unscaledDeltaTime;
  transform().localScale = fl::Vector3(1) * (1 + std::sin(3.5f * time) * amplitude);
}
