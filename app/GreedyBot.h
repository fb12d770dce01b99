#pragma once
// The strong player's stand-in. It sees everything ahead of its column at once and steers at
// once: towards waiting cones, exchange gates, scoops, gear pads, free planks and machine heads,
// and away from holes, hazards and fail zones. Once it goes for something it keeps at it unless
// something else becomes clearly better (a column swinging between two lanes loses its units to
// whatever stands between them). It taps a battle at a steady three and a half taps a second,
// and spends its money by its own rule (Shop).
#include "app/PlayingBot.h"

class GreedyBot final : public PlayingBot {
 public:
  GreedyBot() : PlayingBot(&Shop) {}

  // What it buys: one skin for every three upgrade levels. While it owns fewer skins than a
  // third of its upgrade levels and a skin is left to draw, it saves up and buys one as soon as
  // it has the price; otherwise the cheapest upgrade it can afford, one press at a time, until it
  // can afford none. With every upgrade at its highest level, all its money goes to skins.
  static BotShopper::Buy Shop(const BotShopper::Shelf& shelf);

 private:
  void Steer(fl::World& world, const PlayerController& crowd) override;
  int TapWait() override;
  void BetweenLevels() override { aim_ = 0; }

  int taps_ = 0;
  float aim_ = 0;  // the side position it goes for
};
