#pragma once
// `frostline sim`: what to simulate and where the results go.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct SimOptions {
  // The most levels one simulation plays: a million levels take hours on every core.
  static constexpr int kMaxLevels = 1000000;

  std::filesystem::path content;
  std::filesystem::path out = ".";  // sim.csv and sim.svg go here
  int levels = 1000;
  // Levels per independent run. The results depend on it (and on the seed, the levels and the
  // bot), never on how many jobs play the runs.
  int block = 100;
  int jobs = 0;  // 0: one per core
  uint32_t seed = 0;
  // Bots of BotTable that play levels: each plays every block, and the files hold them all.
  std::vector<std::string> bots{"greedy"};
  // Attempts a level gets before the block moves on to the next one; 0: as many as it takes to
  // win it, as a player must. Unless it is given, each bot gets its own (BotKind::simTries).
  int tries = 0;
  bool triesGiven = false;

  int TriesFor(std::string_view bot) const;
  // Whether the block is done with a level after this attempt: it was won, or it was the last
  // try the bot gets.
  bool LeavesLevel(std::string_view bot, bool won, int attempt) const;
};
