#include "app/SimRow.h"

#include <cstdio>
#include <cstdlib>

std::string SimRow::ToCsv() const {
  char line[256];
  std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d,%ld,%.4f,%.3f,%d", level, attempt,
                templateIndex, won ? 1 : 0, reward, unitsAtEnd, moneyAfter, double(inARowK),
                double(gameSeconds), frames);
  return line;
}

std::optional<SimRow> SimRow::FromCsv(std::string_view text) {
  const std::string line(text);
  SimRow r;
  int won = 0, used = 0;
  double k = 0, seconds = 0;
  if (std::sscanf(line.c_str(), "%d,%d,%d,%d,%d,%d,%ld,%lf,%lf,%d%n", &r.level, &r.attempt,
                  &r.templateIndex, &won, &r.reward, &r.unitsAtEnd, &r.moneyAfter, &k, &seconds,
                  &r.frames, &used) != 10 ||
      size_t(used) != line.size() || (won != 0 && won != 1) || r.attempt < 1)
    return std::nullopt;
  r.won = won == 1;
  r.inARowK = float(k);
  r.gameSeconds = float(seconds);
  return r;
}
