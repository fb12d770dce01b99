#pragma once
// sim.svg: the simulated levels in four panels over one axis of level numbers — money after
// each try, its reward, the share of tries won over a sliding window of levels, and the
// difficulty coefficient inARowK — with axes, ticks, a heading above each panel and a legend.
// Plain SVG, one <path> per series with a point per try, the tries of a level over its number.
// Thin dashed lines, named in the legend, mark where a block (an independent run) begins:
// inARowK starts afresh there.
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
