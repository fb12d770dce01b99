#include "game/flow/PopOnChange.h"

#include "engine/graphics/Ease.h"
#include "engine/time/Time.h"

FL_DEFINE_TYPE(PopOnChange)

void PopOnChange::Reflect(fl::TypeBuilder<PopOnChange>& t) {
  t.Field("watched", &PopOnChange::watched)
      .Field("targets", &PopOnChange::targets)
      .Field("amplitude", &PopOnChange::amplitude)
      .Field("seconds", &PopOnChange::seconds);
}

void PopOnChange::Start() {
  if (watched) seen_ = watched->text;
  rest_.clear();
  for (const auto& t : targets)
    rest_.push_back(t ? t->transform().localScale : fl::Vector3(1));
}

void PopOnChange::LateUpdate() {
  // The interface's own clock: a pop keeps its pace in a sped-up battle or a paused game.
  pop_.Advance(fl::Time::unscaledDeltaTime);
  if (watched && watched->text != seen_) {
    seen_ = watched->text;
    pop_.Play(seconds);
  }
  const float swell = amplitude * fl::ease::Punch(pop_.share());
  for (size_t i = 0; i < targets.size() && i < rest_.size(); ++i)
    if (fl::GameObject* t = targets[i].get())
      t->transform().localScale = fl::ease::Swollen(rest_[i], swell);
}
