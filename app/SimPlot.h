#pragma once
// sim.svg: the simulated levels of one or more bots in five panels — money after each try (on a
// scale of powers of ten, with what the upgrades and skins still for sale would cost, dashed),
// its reward, the share of tries won in each band of levels (1-3, 4-10, then fifty at a time, a
// bar per bot), the share won over a sliding window of levels, and the difficulty coefficient
// inARowK — with axes, ticks, a heading above each panel and a legend. Plain SVG, one <path> per
// series and bot with a point per try, the tries of a level over its number, a colour per bot.
// Thin dashed lines, named in the legend, mark where a block (an independent run) begins:
// inARowK starts afresh there.
#include <string>
#include <utility>
#include <vector>

#include "app/SimRow.h"

class SimPlot {
 public:
  // `tables`: each bot's rows in level order (a table may be empty); `title` heads the picture;
  // `window`: levels in the sliding win rate; `block`: levels per block.
  static std::string Svg(const std::vector<std::vector<SimRow>>& tables, const std::string& title,
                         int window, int block);
  // The bands of levels the bars count tries in, first and last level of each, up to `last`.
  static std::vector<std::pair<int, int>> Bands(int last);
};
