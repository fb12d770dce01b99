#include "app/SimRow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

std::string SimRow::ToCsv() const {
  char line[256];
  std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d,%ld,%.4f,%.3f,%d,", level, attempt,
                templateIndex, won ? 1 : 0, reward, unitsAtEnd, moneyAfter, double(inARowK),
                double(gameSeconds), frames);
  char prices[64];
  std::snprintf(prices, sizeof prices, ",%d,%ld", nextPrice, leftToBuy);
  return line + bot + prices;
}

std::optional<SimRow> SimRow::FromCsv(std::string_view text) {
  const std::string line(text);
  SimRow r;
  int won = 0, used = 0;
  double k = 0, seconds = 0;
  if (std::sscanf(line.c_str(), "%d,%d,%d,%d,%d,%d,%ld,%lf,%lf,%d,%n", &r.level, &r.attempt,
                  &r.templateIndex, &won, &r.reward, &r.unitsAtEnd, &r.moneyAfter, &k, &seconds,
                  &r.frames, &used) != 10 ||
      used == 0 || (won != 0 && won != 1) || r.attempt < 1)
    return std::nullopt;
  // The bot's name (letters only), then the two prices.
  const size_t comma = line.find(',', size_t(used));
  if (comma == std::string::npos || comma == size_t(used)) return std::nullopt;
  r.bot = line.substr(size_t(used), comma - size_t(used));
  if (!std::all_of(r.bot.begin(), r.bot.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return std::nullopt;
  int tail = 0;
  if (std::sscanf(line.c_str() + comma, ",%d,%ld%n", &r.nextPrice, &r.leftToBuy, &tail) != 2 ||
      comma + size_t(tail) != line.size())
    return std::nullopt;
  r.won = won == 1;
  r.inARowK = float(k);
  r.gameSeconds = float(seconds);
  return r;
}
