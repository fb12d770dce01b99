#include "game/crowd/JoinSquash.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Ease.h"
#include "engine/time/Time.h"
#include "game/icecream/IceCreamController.h"

FL_DEFINE_TYPE(JoinSquash)

void JoinSquash::Reflect(fl::TypeBuilder<JoinSquash>& t) {
  t.Field("squash", &JoinSquash::squash)
      .Field("seconds", &JoinSquash::seconds)
      .Field("halfSwings", &JoinSquash::halfSwings);
}

void JoinSquash::Awake() {
  unit_ = GetComponent<IceCreamController>();
  fl::DrawnScale* look = GetComponent<fl::DrawnScale>();
  look_ = look ? look : gameObject().AddComponent<fl::DrawnScale>();
}

void JoinSquash::LateUpdate() {
  const IceCreamController* unit = unit_.get();
  fl::DrawnScale* look = look_.get();
  if (!unit || !look) return;
  // On the game's clock, as the column moves: a sped-up battle squashes faster, a pause holds it.
  landing_.Advance(fl::Time::deltaTime);
  if (unit->activated && !wasIn_) landing_.Play(seconds);
  wasIn_ = unit->activated;
  const float height = std::max(0.05f, 1 - squash * fl::ease::Wobble(landing_.share(), halfSwings));
  const float width = 1 / std::sqrt(height);  // as much wider as it is shorter
  look->scale = {width, height, width};
}
