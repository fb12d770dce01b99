#pragma once
// sim.svg: the simulated levels in four panels over one axis of levels played — money after
// each level, the level's reward, the win rate over a sliding window, and the difficulty
// coefficient inARowK — with axes, ticks and a legend. Plain SVG, one <path> per series. Thin
// dashed lines mark where a block (an independent run) begins: inARowK starts afresh there.
#include <string>
#include <vector>

#include "app/SimRow.h"

class SimPlot {
 public:
  // `title` heads the picture; `window`: levels in the sliding win rate; `block`: levels per
  // block.
  static std::string Svg(const std::vector<SimRow>& rows, const std::string& title, int window,
                         int block);
};
