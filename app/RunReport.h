#pragma once
// What `run` and `play` print of a run besides the log: one line per level as it ends, a
// progress line on a terminal, and a summary at the end. A level's line has the money right
// after its reward; the summary has the money the save holds at the end (the wheel's bonus after
// the last level included, what was spent on upgrades left out) and the sum of the levels'
// rewards.
//   level 1 won: template 0, reward 237, units at the end 17, money 237
//   summary: 20 levels (20 won, 0 lost), saved money 3310 (level rewards 2947), 14.6 s of play
//            per level, 18750 frames in 2.1 s (8929 frames/s)
#include <chrono>
#include <ostream>

#include "app/ProgressLine.h"
#include "app/RunObserver.h"

class RunReport final : public RunObserver {
 public:
  // `levels`, `frames`: the run's budget (0: none), for the progress line.
  RunReport(std::ostream& out, int levels, int frames);

  void LevelEnded(const LevelResult& r) override;
  void LevelLeft(int frames) override;
  void FrameDone(int frame) override;
  void RunEnded(const fl::Store& save) override;

  // The closing line.
  void Summary();
  long framesPlayed() const { return frames_; }

 private:
  std::ostream& out_;
  int levelBudget_, frameBudget_;
  ProgressLine progress_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  int ended_ = 0, won_ = 0, left_ = 0;
  long earned_ = 0;
  int money_ = 0;  // after the last level's reward, until the run ends: then the saved money
  double playSeconds_ = 0;
  long frames_ = 0;
};
