#pragma once
// Counts the levels of a run that have ended and whose end screen has been left (the next scene
// load), and tells the run's observer of both, and of attempts left before their level ended.
#include "app/RunObserver.h"

class LevelCounter {
 public:
  explicit LevelCounter(RunObserver& observer);
  ~LevelCounter();
  LevelCounter(const LevelCounter&) = delete;
  LevelCounter& operator=(const LevelCounter&) = delete;

  // After frame `frame`, given the world's count of scene loads so far.
  void AfterFrame(int sceneLoads, int frame);
  // The count of scene loads the run starts from (after its first scene was built).
  void Start(int sceneLoads) { loads_ = sceneLoads; }
  int completed() const { return completed_; }

 private:
  RunObserver& observer_;
  int token_;
  bool ended_ = false;
  int completed_ = 0;
  int loadedAt_ = 0;  // the frame the current attempt's scene was loaded
  int loads_ = 0;
};
