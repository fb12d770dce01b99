#pragma once
// The hands of a player stand-in between levels: while no level runs, it presses the control of
// the screen that is shown (start, next level, replay after a loss), a reaction time after the
// screen came up. On its own it is the idle bot (`--bot idle`): it starts every level and leaves
// every end screen, and never touches the game in between.
#include "engine/core/World.h"

class ScreenPresser {
 public:
  // Called once a frame in the input phase; does nothing while a level runs.
  void Act(fl::World& world);

 private:
  int waitFrames_ = 0;  // frames left before the next press on a screen control
};
