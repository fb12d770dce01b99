#pragma once
// How the player stand-in spends its money, on the start screen before it starts a level, as a
// person would: through the upgrade cards and the skin shop, pressing their controls by name and
// reading what the screen shows (its money, the prices, the skins it owns).
//
// Its rule: one skin for every three upgrade levels bought. While it owns fewer skins than a
// third of its upgrade levels and a skin is left to draw, it saves up and buys one as soon as it
// has 500 (open the shop, buy, watch the draw, close the shop); otherwise it buys the cheapest
// upgrade it can afford, one press at a time, until it can afford none. With every upgrade at
// its highest level, all its money goes to skins.
#include "engine/core/World.h"

class SceneController;

class BotShopper {
 public:
  // Called once a frame before a level starts; true while it is busy with the screen (the start
  // button must wait), false once it has nothing more to buy in this scene.
  bool Act(fl::World& world, SceneController& scene);

 private:
  enum class Step { Choose, Buy, Watch, Close, Done };
  // Presses the next upgrade or opens the shop; the step that follows.
  Step Choose(fl::World& world, const SceneController& scene);

  int sceneLoad_ = -1;  // the scene load this plan is for (the next load starts anew)
  Step step_ = Step::Choose;
  int waitFrames_ = 0;
};
