#pragma once
// What the world outside the game hears of a level that ends: the programs' per-level lines, the
// simulator's table. The scene controller announces each ending once, after it has banked and
// saved it.
#include <functional>

struct LevelResult {
  int level = 0;          // the level number that was played (1-based)
  int templateIndex = 0;  // which level template it was
  bool won = false;
  int reward = 0;  // money the level paid (0 for a loss)
  int unitsAtEnd = 0;
  int money = 0;  // money after the level
  float inARowK = 1;
  float seconds = 0;  // real seconds from the start of the level to its end
};

class LevelEvents {
 public:
  using Listener = std::function<void(const LevelResult&)>;
  // Returns a token for Unlisten.
  static int Listen(Listener onEnded);
  static void Unlisten(int token);
  static void Ended(const LevelResult& result);
};
