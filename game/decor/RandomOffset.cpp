#include "game/decor/RandomOffset.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"

FL_DEFINE_TYPE(RandomOffset)

void RandomOffset::Awake() {
  if (auto* animator = GetComponent<fl::Animator>())
    animator->SetFloat("offset", fl::Random::Value());
}
