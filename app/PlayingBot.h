#pragma once
// What every player stand-in that plays levels does the same way: between levels it spends its
// money on the start screen (by its own rule) and leaves the end screens through their controls,
// taking the victory wheel's bonus; in a level it taps through a battle at its own pace and
// otherwise steers the column its own way. It only presses, drags and clicks, as a person would.
#include "app/BattleTapper.h"
#include "app/Bot.h"
#include "app/BotFinger.h"
#include "app/BotShopper.h"
#include "app/BotTargets.h"
#include "app/SceneFind.h"
#include "app/ScreenPresser.h"
#include "app/TrackSight.h"
#include "engine/core/World.h"

class PlayerController;
class SceneController;

class PlayingBot : public Bot {
 public:
  void Act(fl::World& world) final;

  // The start layer is up and nothing covers it or sits over it: money can be spent.
  static bool StartScreenUp(const SceneController& scene);

 protected:
  explicit PlayingBot(BotShopper::Rule shop) : shopper_(shop) {}
  // A running level's frame before any battle, with the column's leader there.
  virtual void Steer(fl::World& world, const PlayerController& crowd) = 0;
  // In a battle: the frames from one tap to the next.
  virtual int TapWait() = 0;
  // A frame between levels, before anything is pressed.
  virtual void BetweenLevels() {}

  BotTargets targets_;
  TrackSight sight_;
  BotFinger finger_;

 private:
  SceneFind<SceneController> scene_;
  SceneFind<PlayerController> crowd_;
  BattleTapper tapper_;
  ScreenPresser screens_{"ClaimButton"};  // start, the wheel's bonus, replay
  BotShopper shopper_;
};
