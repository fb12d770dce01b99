#pragma once
// How a player stand-in spends its money, on the start screen before it starts a level, as a
// person would: through the upgrade cards and the skin shop, pressing their controls by name and
// reading what the screen shows (its money, the prices, the skins it owns). Each stand-in has its
// own rule for what to buy next; the shopper reads the screen for it and does the pressing (open
// the shop, press its buy button or its free one, watch the draw, close the shop).
#include "engine/core/World.h"

class SceneController;

class BotShopper {
 public:
  // What the start screen shows before a purchase.
  struct Shelf {
    int money = 0;
    int level = 0;           // the level about to be played
    int purchases = 0;       // made on this start screen so far
    int upgradesBought = 0;  // levels of every upgrade together
    int skinsOwned = 0;
    int skins = 0;             // the shop's skins, owned or not
    int cheapestUpgrade = -1;  // the card of the cheapest upgrade it can pay for, -1 none
    bool upgradeLeft = false;  // some upgrade is below its highest level
    // The price of the cheapest upgrade below its highest level (0: none is), and what every
    // upgrade level and skin still for sale would cost together.
    int nextPrice = 0;
    long leftToBuy = 0;
  };
  enum class Buy { Nothing, Upgrade, Skin };
  using Rule = Buy (*)(const Shelf&);

  explicit BotShopper(Rule rule) : rule_(rule) {}

  // Called once a frame before a level starts; true while it is busy with the screen (the start
  // button must wait), false once it has nothing more to buy in this scene.
  bool Act(fl::World& world, SceneController& scene);

  static Shelf Read(const SceneController& scene, int purchases);

 private:
  enum class Step { Choose, Buy, Watch, Close, Done };
  // Presses the next upgrade or opens the shop; the step that follows.
  Step Choose(fl::World& world, const SceneController& scene);

  Rule rule_;
  int sceneLoad_ = -1;  // the scene load this plan is for (the next load starts anew)
  Step step_ = Step::Choose;
  int waitFrames_ = 0;
  int purchases_ = 0;
};
