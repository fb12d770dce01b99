// The keys under which the game saves its progress. They are the save file's format: a build
// that renamed one would lose that part of every player's progress, so each is written once,
// here, and everything that reads or writes the store names it from here.
#pragma once

#include <cstddef>
#include <string>

namespace save_keys {
inline constexpr const char* kLevel = "Level";                // the next level to play (1-based)
inline constexpr const char* kLevelStarted = "LevelStarted";  // set to 1 whenever a level starts
inline constexpr const char* kMoney = "Money";
// The difficulty of the final battle: each enemy's damage is multiplied by it. Only a level whose
// battle began moves it: a win makes it (k + 0.03) * 1.03, a loss halves what it has above 1 and
// then takes 0.1 off while it is above 0.4.
inline constexpr const char* kInARowK = "inARowK";
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kVibr = "Vibr";
inline constexpr const char* kCurrentScene = "CurrentScene";  // the level template being played
// The level at which the shop's free skin was last taken (0: never); the next one waits for
// some levels after it.
inline constexpr const char* kFreeSkinLevel = "FreeSkinLevel";
// The templates of the last three levels, newest first, so a random level does not repeat them.
inline constexpr const char* kPrevLevels[3] = {"prevLvl", "prevLvl1", "prevLvl2"};

// Per-upgrade and per-skin keys: the prefix followed by the index.
inline std::string UpgradeLevel(size_t i) {
  return "upgradeLevel" + std::to_string(i);
}
inline std::string Skin(size_t i) {
  return "Skin" + std::to_string(i);
}
}  // namespace save_keys
