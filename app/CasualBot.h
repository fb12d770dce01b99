#pragma once
// A stand-in for an ordinary player, for headless runs and the simulator. It plays through the
// same hands as the greedy bot (presses, drags, clicks of controls by name) and sees the track
// the same way, but as a person does:
// - it glances at the track every 8 to 14 frames, and acts on a glance 0.25 to 0.4 s later;
// - it aims a little beside where it means to go (up to about a quarter of a lane), and its
//   finger moves the column's side target at 3 to 5.5 world units a second, each glance at its
//   own speed;
// - now and then (one glance in eight) it goes for the second-best thing it sees worth having
//   instead of the best, and keeps at it for most of a second;
// - in a battle it taps two and a half to five times a second, and now and then looks away for
//   a moment;
// - on the start screen it makes one purchase at most, and only every other level (Shop).
// Everything it decides by chance comes from its own generator, seeded from the run's seed: the
// same run plays the same way every time, and the game's own random numbers are left alone.
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "app/PlayingBot.h"

class CasualBot final : public PlayingBot {
 public:
  explicit CasualBot(uint32_t seed);

  // What it buys before a level: one purchase at most, and not before every level. Every fourth
  // level it looks into the skin shop and takes a skin (for free when the shop offers one, else
  // for its price when it has that much); every other level between it buys one level of the
  // cheapest upgrade it can afford.
  static BotShopper::Buy Shop(const BotShopper::Shelf& shelf);

  static constexpr int kSkinsEvery = 4;     // levels between looks into the skin shop
  static constexpr int kUpgradesEvery = 2;  // levels between looks at the upgrade cards
  static constexpr int kReactionMin = 15;   // frames from a glance to acting on it: 0.25 s
  static constexpr int kReactionMax = 24;   // ... to 0.4 s
  // How fast its finger moves the column's side target, in world units a second: each glance
  // is acted on at its own speed between these.
  static constexpr float kFingerSpeedMin = 3.0f;
  static constexpr float kFingerSpeedMax = 5.5f;

 private:
  // A glance that has not been acted on yet.
  struct Pending {
    int due = -1;  // the frame it is acted on; -1: the slot is free
    float x = 0;
    float speed = 0;  // of the finger, acting on it
  };
  void Steer(fl::World& world, const PlayerController& crowd) override;
  int TapWait() override;
  void BetweenLevels() override;
  void Glance(float from);
  float Uniform(float lo, float hi);  // from its own generator
  int Between(int lo, int hi);        // lo to hi, both included

  std::mt19937 random_;
  std::array<Pending, 4> pending_;
  int frame_ = 0;  // of steering
  int nextGlance_ = 0;
  int stubbornUntil_ = 0;  // a wrong pick is kept until this frame
  float aim_ = 0;          // where it steers now
  float speed_ = kFingerSpeedMax;
};
