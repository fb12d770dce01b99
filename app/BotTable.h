#pragma once
// Who can play a run (`--bot NAME`): one row per bot. The command line (its check and its help),
// the headless run and the simulator all read this table; a new bot is one more row.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Bot.h"

struct BotKind {
  std::string_view name;
  std::string_view description;  // for the help; empty: the name says it
  // It starts levels and leaves their end screens by itself, so a run can be given a number of
  // levels to play (and the simulator can use it).
  bool playsLevels;
  // Attempts the simulator gives it at a level unless --tries says otherwise; 0: as many as it
  // takes to win, as a player must. A bot that never steers cannot win a level that asks for it.
  int simTries;
  // Makes one for a run on `seed` (a bot that decides anything by chance draws from a generator
  // of its own seeded from it). Null: nobody plays.
  std::unique_ptr<Bot> (*make)(uint32_t seed);
};

class BotTable {
 public:
  static std::span<const BotKind> All();
  // Null when no bot has that name.
  static const BotKind* Find(std::string_view name);
  // The names, in the table's order; only those that play levels when asked.
  static std::vector<std::string> Names(bool playingLevelsOnly = false);
  // "greedy (a strong player: ...), casual (...), idle (...) or none": the names for a help text,
  // with their descriptions when asked.
  static std::string Choices(bool playingLevelsOnly, bool withDescriptions);
};
