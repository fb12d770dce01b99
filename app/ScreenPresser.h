#pragma once
// The hands of a player stand-in between levels: while no level runs, it presses the control of
// the screen that is shown (start, next level, replay after a loss), a reaction time after the
// screen came up. On its own it is the idle bot (`--bot idle`): it starts every level and leaves
// every end screen, and never touches the game in between, except to give up on a level that
// has run far longer than any level lasts (a battle that can no longer be decided) and replay
// it with the in-level restart button, as a person would.
#include "app/Bot.h"
#include "app/SceneFind.h"
#include "engine/core/World.h"

class SceneController;

class ScreenPresser final : public Bot {
 public:
  // `victoryControl` is how it leaves the victory screen: "NextButton" (no bonus) or
  // "ClaimButton" (stops the wheel and takes its bonus).
  explicit ScreenPresser(const char* victoryControl = "NextButton")
      : victoryControl_(victoryControl) {}

  // While a level runs it only counts the frames.
  void Act(fl::World& world) override;

  static constexpr int kReactionFrames = 20;        // a person needs a moment before pressing
  static constexpr int kPatienceFrames = 60 * 120;  // of a running level before giving up

 private:
  SceneFind<SceneController> scene_;
  const char* victoryControl_;
  int waitFrames_ = 0;     // frames left before the next press on a screen control
  int runningFrames_ = 0;  // of the level that runs
};
