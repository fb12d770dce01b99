#include "game/icecream/destroyMe.h"

#include "engine/core/CurrentWorld.h"
#include "engine/time/Time.h"

FL_DEFINE_TYPE(destroyMe)

void destroyMe::Update() {
  time -= fl::Time::deltaTime;
  if (time < 0) fl::Destroy(&gameObject());
}
