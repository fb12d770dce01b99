#include "app/LevelCounter.h"

#include "game/flow/LevelEvents.h"

LevelCounter::LevelCounter(RunObserver& observer) : observer_(observer) {
  token_ = LevelEvents::Listen([this](const LevelResult& r) {
    ended_ = true;
    observer_.LevelEnded(r);
  });
}

LevelCounter::~LevelCounter() {
  LevelEvents::Unlisten(token_);
}

void LevelCounter::AfterFrame(int sceneLoads, int frame) {
  if (sceneLoads == loads_) return;
  loads_ = sceneLoads;
  if (!ended_) return;
  ended_ = false;
  ++completed_;
  observer_.LevelLeft(frame - leftAt_);
  leftAt_ = frame;
}
