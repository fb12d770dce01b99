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
  const int attempt = frame - loadedAt_;
  loadedAt_ = frame;
  if (!ended_) {
    observer_.LevelAbandoned(attempt);
    return;
  }
  ended_ = false;
  ++completed_;
  observer_.LevelLeft(attempt);
}
