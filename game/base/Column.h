#pragma once
// The player's column as the units and soldiers in it see it: its entries (the leader "Hand"
// first, then the units, each later one further along +z), the battle list, the money it
// carries, and the calls that add, remove and make noise. The crowd controller is the one
// column of the game scene; units and soldiers find it by this type.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

class Column : public fl::Behaviour {
  FL_TYPE(Column, fl::Behaviour)
 public:
  static inline float movementSpeed = 5;  // forward speed at start-up

  std::vector<fl::Ref<fl::GameObject>> soldiers;        // the column, leader first
  std::vector<fl::Ref<fl::GameObject>> battleSoldiers;  // filled by content and combat
  bool startedEnding = false;
  // Clips of content/sounds/ for what happens to the column and its fighters.
  std::string deathClip, collectClip, upClip;  // a unit lost, one joined, a topping or gear
  std::string gateClip, sprinkleClip;          // a unit exchanged at a gate, its first sprinkles
  std::string hitClip, arrowClip;              // a blow in the battle, an arrow loosed
  std::string downClip, bossDownClip;          // a soldier or an enemy goes down, the boss does
  int endedWith = 0;                           // units that reached the end
  int totalPrice = 0;                          // this frame's sum of the column's prices
  int reward = 0;  // the column's value, frozen when the ending begins, plus end rewards

  virtual void AddSoldier(fl::GameObject* s) = 0;
  virtual void RemoveSoldier(fl::GameObject* s, bool isAlive) = 0;
  // Plays `clip` at `volume` and `pitch` times the pitch state; with `pitchUp` the sounds after
  // it climb a step (gains in quick succession rise) and the state starts easing back anew.
  virtual void PlaySound(const std::string& clip, float volume, float pitch, bool pitchUp) = 0;
  // A soldier's or an enemy's burst, with its sound, at `pos`.
  virtual void PlayDeathPS(fl::Vector3 pos, int m, bool splatter) = 0;
  virtual void PlayDeathEnemyPS(fl::Vector3 pos, int m) = 0;

  // Whether `o` fights in the final battle (is in the battle list).
  bool InBattle(const fl::GameObject& o) const;

  // The column has reached the end of the track: the ending begins (once) and the level's flow
  // hears of it.
  void BeginEnding();

  static void Reflect(fl::TypeBuilder<Column>& t);
};
