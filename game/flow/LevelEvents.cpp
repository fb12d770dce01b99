#include "game/flow/LevelEvents.h"

#include <utility>

#include "game/base/Signal.h"

namespace {
Signal<const LevelResult&>& EndedSignal() {
  static Signal<const LevelResult&> ended;
  return ended;
}
}  // namespace

int LevelEvents::Listen(Listener onEnded) {
  return EndedSignal().Listen(std::move(onEnded));
}

void LevelEvents::Unlisten(int token) {
  EndedSignal().Unlisten(token);
}

void LevelEvents::Ended(const LevelResult& result) {
  EndedSignal().Emit(result);
}
