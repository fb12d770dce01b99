#include "game/base/Column.h"

#include <algorithm>

#include "game/base/LevelSignals.h"

FL_DEFINE_TYPE(Column)

void Column::Reflect(fl::TypeBuilder<Column>& t) {
  t.Field("soldiers", &Column::soldiers)
      .Field("battleSoldiers", &Column::battleSoldiers)
      .Field("startedEnding", &Column::startedEnding)
      .Field("deathClip", &Column::deathClip)
      .Field("collectClip", &Column::collectClip)
      .Field("upClip", &Column::upClip)
      .Field("gateClip", &Column::gateClip)
      .Field("sprinkleClip", &Column::sprinkleClip)
      .Field("hitClip", &Column::hitClip)
      .Field("arrowClip", &Column::arrowClip)
      .Field("downClip", &Column::downClip)
      .Field("bossDownClip", &Column::bossDownClip)
      .Field("endedWith", &Column::endedWith)
      .Field("totalPrice", &Column::totalPrice)
      .Field("reward", &Column::reward);
}

bool Column::InBattle(const fl::GameObject& o) const {
  return std::any_of(battleSoldiers.begin(), battleSoldiers.end(),
                     [&o](const fl::Ref<fl::GameObject>& s) { return s.get() == &o; });
}

void Column::BeginEnding() {
  if (startedEnding) return;
  startedEnding = true;
  LevelSignals::Of(gameObject().world()).endingBegan.Emit();
}
