#pragma once
// One level played by the simulator: a row of sim.csv. The same text carries a row from a
// worker process to the one that merges them.
#include <optional>
#include <string>
#include <string_view>

struct SimRow {
  int level = 0;    // the level number (a lost level is played again: a row per attempt)
  int attempt = 1;  // of this level, from 1
  int templateIndex = 0;
  bool won = false;
  int reward = 0;
  int unitsAtEnd = 0;
  long moneyAfter = 0;
  float inARowK = 1;
  float gameSeconds = 0;  // the attempt's level time: from its start to its end (the level timer)
  int frames = 0;         // the whole attempt, from its scene load: start screen, level, end screen

  std::string bot;  // who played it
  // After the level: the price of the cheapest upgrade below its highest level (0: none is left)
  // and what every upgrade level and skin still for sale would cost together.
  int nextPrice = 0;
  long leftToBuy = 0;

  static constexpr std::string_view kHeader =
      "level,try,template,won,reward,units_at_end,money_after,in_a_row_k,game_seconds,frames,bot,"
      "next_price,left_to_buy";
  std::string ToCsv() const;
  static std::optional<SimRow> FromCsv(std::string_view line);
};
