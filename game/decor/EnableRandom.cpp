#include "game/decor/EnableRandom.h"

#include "engine/core/Random.h"

FL_DEFINE_TYPE(EnableRandom)

void EnableRandom::Awake() {
  const int pick = fl::Random::Range(0, int(options.size()));
  if (pick < int(options.size()) && options[size_t(pick)]) options[size_t(pick)]->SetActive(true);
}
