#pragma once
// What a run tells whoever shows it or collects from it (the run's report, a simulator block),
// as it happens.
#include "game/flow/LevelEvents.h"

namespace fl {
class Store;
}

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // A level ended (won or lost); the game has banked and saved it.
  virtual void LevelEnded(const LevelResult&) {}
  // The end screen of the level that ended last was left and the scene reloads. `frames`: the
  // frames of that attempt, from the scene load that began it, with its screens.
  virtual void LevelLeft(int /*frames*/) {}
  // The scene reloads on a level that never ended (the player restarted it); `frames`: that
  // attempt's.
  virtual void LevelAbandoned(int /*frames*/) {}
  // After every frame.
  virtual void FrameDone(int /*frame*/) {}
  // True once the observer has what it came for; the run then ends after this frame.
  virtual bool Satisfied() const { return false; }
  // The last frame has been played; `save` is the store as the game leaves it.
  virtual void RunEnded(const fl::Store& /*save*/) {}
};
