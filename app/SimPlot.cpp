#include "app/SimPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr double kWidth = 960, kLeft = 80, kRight = 24;
constexpr double kPanel = 150, kGap = 44;
constexpr int kPanels = 5;
// The legend's rows, and about how wide a character of its 12-pixel sans-serif text is, to lay
// the entries out one after the other.
constexpr double kLegendTop = 34, kLegendRow = 18, kCharWidth = 6.2, kSwatch = 20, kSpacing = 24;
// A colour per bot, in the order they were given.
const char* const kColors[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#9467bd", "#7f7f7f"};
const char* const kBlockDash = "3 3";
const char* const kToBuyDash = "6 3";

std::string Number(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// A round step that cuts `span` into about four parts: 1, 2 or 5 times a power of ten.
double NiceStep(double span) {
  if (!(span > 0)) return 1;
  const double raw = span / 4;
  const double magnitude = std::pow(10, std::floor(std::log10(raw)));
  const double n = raw / magnitude;
  return (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * magnitude;
}

int DecimalsFor(double step) {
  return step >= 1 ? 0 : int(std::ceil(-std::log10(step)));
}

// A panel's value axis: where a value stands between its bottom (0) and top (1), and its ticks.
struct Axis {
  double lo = 0, hi = 1;
  bool log = false;  // powers of ten: 1, 10, 100, ... (values below 1 sit at 1)
  std::vector<double> ticks;
  int decimals = 0;

  double At(double v) const {
    if (log) v = std::log10(std::max(v, 1.0));
    return (v - lo) / (hi - lo);
  }
  std::string Label(double tick) const { return Number(log ? std::pow(10, tick) : tick, decimals); }
};

// From 0 (or below) to a round number at or above every value.
Axis Linear(double lo, double hi) {
  Axis a;
  const double step = NiceStep(hi - lo > 0 ? hi - lo : 1);
  a.lo = std::floor(lo / step) * step;
  a.hi = std::max(a.lo + step, std::ceil(hi / step) * step);
  for (double v = a.lo; v <= a.hi + step * 1e-6; v += step)
    a.ticks.push_back(v);
  a.decimals = DecimalsFor(step);
  return a;
}

// From 1 to the power of ten at or above `hi`.
Axis Powers(double hi) {
  Axis a;
  a.log = true;
  a.lo = 0;
  a.hi = std::max(1.0, std::ceil(std::log10(std::max(hi, 10.0))));
  for (double e = 0; e <= a.hi; ++e)
    a.ticks.push_back(e);
  return a;
}

struct Table {
  const std::string* bot;
  const std::vector<SimRow>* rows;
  const char* color;
};

}  // namespace

std::vector<std::pair<int, int>> SimPlot::Bands(int last) {
  std::vector<std::pair<int, int>> bands;
  for (const auto& [a, b] : {std::pair{1, 3}, std::pair{4, 10}})
    if (a <= last) bands.push_back({a, std::min(b, last)});
  for (int a = 11; a <= last; a += 50)
    bands.push_back({a, std::min(a + 49, last)});
  return bands;
}

std::string SimPlot::Svg(const std::vector<std::vector<SimRow>>& tablesIn, const std::string& title,
                         int window, int block) {
  window = std::max(1, window);
  std::vector<Table> tables;
  int firstLevel = 0, lastLevel = 0;
  for (size_t b = 0; b < tablesIn.size(); ++b) {
    const std::vector<SimRow>& rows = tablesIn[b];
    static const std::string nobody = "";
    tables.push_back(
        {rows.empty() ? &nobody : &rows.front().bot, &rows, kColors[b % std::size(kColors)]});
    for (const SimRow& r : rows) {
      firstLevel = firstLevel == 0 ? r.level : std::min(firstLevel, r.level);
      lastLevel = std::max(lastLevel, r.level);
    }
  }
  if (firstLevel == 0) firstLevel = lastLevel = 1;

  // The share of tries won among those of the last `window` levels (rows come in level order).
  const auto slidingWinRate = [&](const std::vector<SimRow>& rows) {
    std::vector<double> rate(rows.size());
    int wins = 0;
    for (size_t i = 0, first = 0; i < rows.size(); ++i) {
      wins += rows[i].won ? 1 : 0;
      for (; rows[first].level <= rows[i].level - window; ++first)
        wins -= rows[first].won ? 1 : 0;
      rate[i] = double(wins) / double(i + 1 - first);
    }
    return rate;
  };
  std::vector<std::vector<double>> winRates;
  for (const Table& t : tables)
    winRates.push_back(slidingWinRate(*t.rows));

  // The x axis counts levels: every try of a level stands over its number.
  const double plotWidth = kWidth - kLeft - kRight;
  const auto x = [&](double level) {
    return lastLevel > firstLevel
               ? kLeft + (level - firstLevel) / double(lastLevel - firstLevel) * plotWidth
               : kLeft + plotWidth / 2;
  };
  // Where a block begins: between its first level and the one before.
  std::vector<int> blockStarts;
  // In 64 bits: a block may be as long as an int allows, and the start after the last one
  // would not fit.
  for (long long start = block > 0 ? ((firstLevel - 1LL) / block + 1) * block + 1 : lastLevel + 1LL;
       start <= lastLevel; start += block)
    blockStarts.push_back(int(start));

  // The legend: a swatch per bot, the two lines of the money panel, then the blocks' dashed
  // line, one entry after the other, on as many rows as they need.
  std::string legend = "<g class=\"legend\">\n";
  double lx = kLeft, ly = kLegendTop;
  const auto entry = [&](const std::string& label,
                         const std::function<std::string(double, double)>& swatch) {
    const double w = kSwatch + double(label.size()) * kCharWidth;
    if (lx > kLeft && lx + w > kLeft + plotWidth) {
      lx = kLeft;
      ly += kLegendRow;
    }
    legend += swatch(lx, ly) + "<text x=\"" + Number(lx + kSwatch, 1) + "\" y=\"" +
              Number(ly + 9, 1) + "\">" + Escape(label) + "</text>\n";
    lx += w + kSpacing;
  };
  const auto lineSwatch = [](const char* cls, const char* dash) {
    return [cls, dash](double ex, double ey) {
      return "<line class=\"" + std::string(cls) + "\" x1=\"" + Number(ex, 1) + "\" y1=\"" +
             Number(ey + 5, 1) + "\" x2=\"" + Number(ex + 14, 1) + "\" y2=\"" + Number(ey + 5, 1) +
             "\" stroke=\"#555\" stroke-width=\"1.5\"" +
             (dash ? std::string(" stroke-dasharray=\"") + dash + "\"" : "") + "/>";
    };
  };
  for (const Table& t : tables)
    entry(*t.bot + " bot", [&](double ex, double ey) {
      return "<rect x=\"" + Number(ex, 1) + "\" y=\"" + Number(ey, 1) +
             "\" width=\"14\" height=\"10\" fill=\"" + t.color + "\"/>";
    });
  entry("money after the level", lineSwatch("money", nullptr));
  entry("upgrades and skins left to buy", lineSwatch("tobuy", kToBuyDash));
  if (!blockStarts.empty())
    entry("new block (" + std::to_string(block) + " levels)", [&](double ex, double ey) {
      return "<line class=\"block\" x1=\"" + Number(ex + 7, 1) + "\" y1=\"" + Number(ey - 1, 1) +
             "\" x2=\"" + Number(ex + 7, 1) + "\" y2=\"" + Number(ey + 11, 1) +
             "\" stroke=\"#999\" stroke-dasharray=\"" + kBlockDash + "\"/>";
    });
  legend += "</g>\n";
  // Each panel's heading sits in the gap above it, clear of its curve.
  const double top0 = ly + kLegendRow + kGap / 2;
  const double height = top0 + kPanels * (kPanel + kGap) - kGap + 40;

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth, 0) + "\" height=\"" +
         Number(height, 0) + "\" viewBox=\"0 0 " + Number(kWidth, 0) + " " + Number(height, 0) +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + Number(kLeft, 0) + "\" y=\"22\" font-size=\"15\">" + Escape(title) +
         "</text>\n";
  svg += legend;

  const double levelStep = std::max(1.0, NiceStep(double(lastLevel - firstLevel + 1)));
  std::vector<int> levelTicks{firstLevel};
  for (int level = int(std::ceil((firstLevel + 1) / levelStep) * levelStep); level <= lastLevel;
       level += int(levelStep))
    levelTicks.push_back(level);

  // A panel's frame: its heading, axes, the value ticks with grid lines, and (over levels) the
  // level ticks and the blocks' lines.
  int panel = 0;
  double top = 0, bottom = 0;
  const auto frame = [&](const char* id, const std::string& heading, const Axis& axis,
                         bool overLevels) {
    top = top0 + panel++ * (kPanel + kGap);
    bottom = top + kPanel;
    std::string out = "<g class=\"panel\" id=\"panel-" + std::string(id) + "\">\n";
    out += "<text class=\"heading\" x=\"" + Number(kLeft, 1) + "\" y=\"" + Number(top - 8, 1) +
           "\">" + Escape(heading) + "</text>\n";
    out += "<line class=\"yaxis\" x1=\"" + Number(kLeft, 1) + "\" y1=\"" + Number(top, 1) +
           "\" x2=\"" + Number(kLeft, 1) + "\" y2=\"" + Number(bottom, 1) +
           "\" stroke=\"black\"/>\n";
    out += "<line class=\"xaxis\" x1=\"" + Number(kLeft, 1) + "\" y1=\"" + Number(bottom, 1) +
           "\" x2=\"" + Number(kLeft + plotWidth, 1) + "\" y2=\"" + Number(bottom, 1) +
           "\" stroke=\"black\"/>\n";
    for (double v : axis.ticks) {
      const double ty = bottom - axis.At(axis.log ? std::pow(10, v) : v) * kPanel;
      out += "<line x1=\"" + Number(kLeft - 4, 1) + "\" y1=\"" + Number(ty, 1) + "\" x2=\"" +
             Number(kLeft + plotWidth, 1) + "\" y2=\"" + Number(ty, 1) +
             "\" stroke=\"#ddd\"/><text x=\"" + Number(kLeft - 8, 1) + "\" y=\"" +
             Number(ty + 4, 1) + "\" text-anchor=\"end\">" + axis.Label(v) + "</text>\n";
    }
    if (!overLevels) return out;
    for (int level : levelTicks) {
      const double tx = x(level);
      out += "<line x1=\"" + Number(tx, 1) + "\" y1=\"" + Number(bottom, 1) + "\" x2=\"" +
             Number(tx, 1) + "\" y2=\"" + Number(bottom + 4, 1) +
             "\" stroke=\"black\"/><text class=\"level\" x=\"" + Number(tx, 1) + "\" y=\"" +
             Number(bottom + 16, 1) + "\" text-anchor=\"middle\">" + std::to_string(level) +
             "</text>\n";
    }
    for (int start : blockStarts)
      out += "<line class=\"block\" x1=\"" + Number(x(start - 0.5), 1) + "\" y1=\"" +
             Number(top, 1) + "\" x2=\"" + Number(x(start - 0.5), 1) + "\" y2=\"" +
             Number(bottom, 1) + "\" stroke=\"#999\" stroke-dasharray=\"" + kBlockDash + "\"/>\n";
    return out;
  };
  // One bot's series over the levels: a point per try where `has` holds.
  const auto path = [&](const std::string& id, const Table& t, const Axis& axis,
                        const std::function<double(size_t)>& value,
                        const std::function<bool(size_t)>& has, const char* dash) {
    std::string d;
    for (size_t i = 0; i < t.rows->size(); ++i)
      if (has(i))
        d += (d.empty() ? "M" : " L") + Number(x((*t.rows)[i].level), 1) + " " +
             Number(bottom - axis.At(value(i)) * kPanel, 1);
    return "<path class=\"series\" id=\"" + id + "-" + *t.bot + "\" fill=\"none\" stroke=\"" +
           t.color + "\" stroke-width=\"1.5\"" +
           (dash ? std::string(" stroke-dasharray=\"") + dash + "\"" : "") + " d=\"" + d + "\"/>\n";
  };
  const auto always = [](size_t) { return true; };
  const auto maxOf = [&](const std::function<double(const SimRow&)>& value) {
    double hi = 0;
    for (const Table& t : tables)
      for (const SimRow& r : *t.rows)
        hi = std::max(hi, value(r));
    return hi;
  };

  // Money, and what is left to buy until nothing is.
  {
    const Axis axis = Powers(
        maxOf([](const SimRow& r) { return double(std::max<long>(r.moneyAfter, r.leftToBuy)); }));
    svg += frame("money", "money after the level, and the upgrades and skins left to buy (dashed)",
                 axis, true);
    for (const Table& t : tables) {
      const auto& rows = *t.rows;
      svg += path(
          "money", t, axis, [&](size_t i) { return double(rows[i].moneyAfter); }, always, nullptr);
      svg += path(
          "tobuy", t, axis, [&](size_t i) { return double(rows[i].leftToBuy); },
          [&](size_t i) { return rows[i].leftToBuy > 0; }, kToBuyDash);
    }
    svg += "</g>\n";
  }
  {
    const Axis axis = Linear(0, maxOf([](const SimRow& r) { return double(r.reward); }));
    svg += frame("reward", "reward of the level", axis, true);
    for (const Table& t : tables) {
      const auto& rows = *t.rows;
      svg += path(
          "reward", t, axis, [&](size_t i) { return double(rows[i].reward); }, always, nullptr);
    }
    svg += "</g>\n";
  }
  // The share of tries won in each band of levels: a bar per bot, side by side.
  {
    const Axis axis = Linear(0, 1);
    svg += frame("bands", "share of tries won, by band of levels", axis, false);
    const std::vector<std::pair<int, int>> bands = Bands(lastLevel);
    const double bandWidth = plotWidth / double(std::max<size_t>(bands.size(), 1));
    const double barWidth = bandWidth * 0.8 / double(std::max<size_t>(tables.size(), 1));
    for (size_t k = 0; k < bands.size(); ++k) {
      const auto [a, b] = bands[k];
      const double bx = kLeft + bandWidth * double(k);
      svg += "<text class=\"bandname\" x=\"" + Number(bx + bandWidth / 2, 1) + "\" y=\"" +
             Number(bottom + 16, 1) + "\" text-anchor=\"middle\">" + std::to_string(a) + "-" +
             std::to_string(b) + "</text>\n";
      for (size_t ti = 0; ti < tables.size(); ++ti) {
        int tries = 0, won = 0;
        for (const SimRow& r : *tables[ti].rows)
          if (r.level >= a && r.level <= b) {
            ++tries;
            won += r.won ? 1 : 0;
          }
        if (tries == 0) continue;
        const double share = double(won) / double(tries);
        svg += "<rect class=\"band\" id=\"band-" + *tables[ti].bot + "-" + std::to_string(a) +
               "\" x=\"" + Number(bx + bandWidth * 0.1 + barWidth * double(ti), 1) + "\" y=\"" +
               Number(bottom - share * kPanel, 1) + "\" width=\"" + Number(barWidth, 1) +
               "\" height=\"" + Number(share * kPanel, 1) + "\" fill=\"" + tables[ti].color +
               "\"><title>" + Escape(*tables[ti].bot) + ", levels " + std::to_string(a) + "-" +
               std::to_string(b) + ": " + std::to_string(won) + " of " + std::to_string(tries) +
               " tries won</title></rect>\n";
      }
    }
    svg += "</g>\n";
  }
  {
    const Axis axis = Linear(0, 1);
    svg += frame("winrate", "win rate (last " + std::to_string(window) + " levels)", axis, true);
    for (size_t ti = 0; ti < tables.size(); ++ti) {
      const std::vector<double>& rate = winRates[ti];
      svg += path(
          "winrate", tables[ti], axis, [&](size_t i) { return rate[i]; }, always, nullptr);
    }
    svg += "</g>\n";
  }
  {
    double lo = 0, hi = 0;
    for (const Table& t : tables)
      for (const SimRow& r : *t.rows) {
        lo = std::min(lo, double(r.inARowK));
        hi = std::max(hi, double(r.inARowK));
      }
    const Axis axis = Linear(lo, hi);
    svg += frame("inarowk", "difficulty inARowK", axis, true);
    for (const Table& t : tables) {
      const auto& rows = *t.rows;
      svg += path(
          "inarowk", t, axis, [&](size_t i) { return double(rows[i].inARowK); }, always, nullptr);
    }
    svg += "</g>\n";
  }
  svg += "<text x=\"" + Number(kLeft + plotWidth / 2, 1) + "\" y=\"" + Number(height - 6, 1) +
         "\" text-anchor=\"middle\">level</text>\n";
  svg += "</svg>\n";
  return svg;
}
