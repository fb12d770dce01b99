#include "game/icecream/destroyMe.h"

FL_DEFINE_TYPE(destroyMe)

void destroyMe::Update() {
  time -= fl::Time::deltaTime;
  if (time < 0) fl::Destroy(&gameObject());
}
