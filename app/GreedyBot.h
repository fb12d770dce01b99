#pragma once
// A player stand-in for headless runs. It only does what a person can: it looks at the scene
// and answers with pointer input and button presses. It taps start, drags the column towards
// waiting cones and exchange gates and away from holes, hazards and fail zones, taps during a
// battle, spends its money on upgrades and skins before it starts (BotShopper), takes the
// victory wheel's bonus and leaves the end screens through their controls.
#include <vector>

#include "app/Bot.h"
#include "app/BotShopper.h"
#include "app/BotTargets.h"
#include "app/SceneFind.h"
#include "app/ScreenPresser.h"
#include "engine/core/World.h"

class PlayerController;
class SceneController;

class GreedyBot final : public Bot {
 public:
  void Act(fl::World& world) override;

 private:
  struct Thing {
    float x, halfWidth, weight;
  };
  void Steer(const fl::Vector3& leader, size_t columnLength);
  float ChooseX(const fl::Vector3& leader, size_t columnLength);

  SceneFind<SceneController> scene_;
  SceneFind<PlayerController> crowd_;
  BotTargets targets_;
  std::vector<Thing> things_;  // kept between frames for its storage

  ScreenPresser screens_{"ClaimButton"};  // start, the wheel's bonus, replay
  BotShopper shopper_;
  bool holding_ = false;  // the finger is down for steering
  float dragged_ = 0;     // how far the drags so far moved the column's target, in world units
  void TapInBattle();
  int framesToTap_ = 0;  // until the next tap in a battle
  int heldFrames_ = 0;   // how long the finger has been down
  int taps_ = 0;
};
