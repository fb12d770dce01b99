#include "app/SimPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr double kWidth = 960, kLeft = 80, kRight = 24;
constexpr double kPanel = 150, kGap = 44;
constexpr int kPanels = 4;
// The legend's rows, and about how wide a character of its 12-pixel sans-serif text is, to lay
// the entries out one after the other.
constexpr double kLegendTop = 34, kLegendRow = 18, kCharWidth = 6.2, kSwatch = 20, kSpacing = 24;

struct Series {
  const char* id;
  const char* label;
  const char* color;
  std::function<double(size_t)> value;
};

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

}  // namespace

std::string SimPlot::Svg(const std::vector<SimRow>& rows, const std::string& title, int window,
                         int block) {
  const size_t n = rows.size();
  window = std::max(1, window);
  // The share of tries won among those of the last `window` levels (rows come in level order).
  std::vector<double> winRate(n);
  int wins = 0;
  for (size_t i = 0, first = 0; i < n; ++i) {
    wins += rows[i].won ? 1 : 0;
    for (; rows[first].level <= rows[i].level - window; ++first)
      wins -= rows[first].won ? 1 : 0;
    winRate[i] = double(wins) / double(i + 1 - first);
  }
  const std::string windowLabel = "win rate (last " + std::to_string(window) + " levels)";
  const Series series[kPanels] = {
      {"money", "money after the level", "#1f77b4",
       [&](size_t i) { return double(rows[i].moneyAfter); }},
      {"reward", "reward of the level", "#2ca02c",
       [&](size_t i) { return double(rows[i].reward); }},
      {"winrate", windowLabel.c_str(), "#d62728", [&](size_t i) { return winRate[i]; }},
      {"inarowk", "difficulty inARowK", "#9467bd",
       [&](size_t i) { return double(rows[i].inARowK); }},
  };

  // The x axis counts levels: every try of a level stands over its number.
  const int firstLevel = n ? rows.front().level : 1, lastLevel = n ? rows.back().level : 1;
  const double plotWidth = kWidth - kLeft - kRight;
  const auto x = [&](double level) {
    return lastLevel > firstLevel
               ? kLeft + (level - firstLevel) / double(lastLevel - firstLevel) * plotWidth
               : kLeft + plotWidth / 2;
  };
  // Where a block begins: between its first level and the one before.
  std::vector<int> blockStarts;
  for (int start = block > 0 ? ((firstLevel - 1) / block + 1) * block + 1 : lastLevel + 1;
       start <= lastLevel; start += block)
    blockStarts.push_back(start);
  const char* kBlockDash = "3 3";

  // The legend: a swatch and a name per series in panel order, then the blocks' dashed line,
  // one entry after the other, on as many rows as they need.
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
  for (const Series& s : series)
    entry(s.label, [&](double ex, double ey) {
      return "<rect x=\"" + Number(ex, 1) + "\" y=\"" + Number(ey, 1) +
             "\" width=\"14\" height=\"10\" fill=\"" + s.color + "\"/>";
    });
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
  for (int s = 0; s < kPanels; ++s) {
    const double top = top0 + s * (kPanel + kGap), bottom = top + kPanel;
    double lo = 0, hi = s == 2 ? 1 : 0;
    for (size_t i = 0; i < n; ++i) {
      lo = std::min(lo, series[s].value(i));
      hi = std::max(hi, series[s].value(i));
    }
    const double step = NiceStep(hi - lo > 0 ? hi - lo : 1);
    lo = std::floor(lo / step) * step;
    hi = std::max(lo + step, std::ceil(hi / step) * step);
    const auto y = [&](double v) { return bottom - (v - lo) / (hi - lo) * kPanel; };

    svg += "<g class=\"panel\" id=\"panel-" + std::string(series[s].id) + "\">\n";
    svg += "<text class=\"heading\" x=\"" + Number(kLeft, 1) + "\" y=\"" + Number(top - 8, 1) +
           "\">" + Escape(series[s].label) + "</text>\n";
    // Axes, ticks and grid lines.
    svg += "<line class=\"yaxis\" x1=\"" + Number(kLeft, 1) + "\" y1=\"" + Number(top, 1) +
           "\" x2=\"" + Number(kLeft, 1) + "\" y2=\"" + Number(bottom, 1) +
           "\" stroke=\"black\"/>\n";
    svg += "<line class=\"xaxis\" x1=\"" + Number(kLeft, 1) + "\" y1=\"" + Number(bottom, 1) +
           "\" x2=\"" + Number(kLeft + plotWidth, 1) + "\" y2=\"" + Number(bottom, 1) +
           "\" stroke=\"black\"/>\n";
    const int decimals = DecimalsFor(step);
    for (double v = lo; v <= hi + step * 1e-6; v += step) {
      const double ty = y(v);
      svg += "<line x1=\"" + Number(kLeft - 4, 1) + "\" y1=\"" + Number(ty, 1) + "\" x2=\"" +
             Number(kLeft + plotWidth, 1) + "\" y2=\"" + Number(ty, 1) +
             "\" stroke=\"#ddd\"/><text x=\"" + Number(kLeft - 8, 1) + "\" y=\"" +
             Number(ty + 4, 1) + "\" text-anchor=\"end\">" + Number(v, decimals) + "</text>\n";
    }
    for (int level : levelTicks) {
      const double tx = x(level);
      svg += "<line x1=\"" + Number(tx, 1) + "\" y1=\"" + Number(bottom, 1) + "\" x2=\"" +
             Number(tx, 1) + "\" y2=\"" + Number(bottom + 4, 1) +
             "\" stroke=\"black\"/><text class=\"level\" x=\"" + Number(tx, 1) + "\" y=\"" +
             Number(bottom + 16, 1) + "\" text-anchor=\"middle\">" + std::to_string(level) +
             "</text>\n";
    }
    for (int start : blockStarts)
      svg += "<line class=\"block\" x1=\"" + Number(x(start - 0.5), 1) + "\" y1=\"" +
             Number(top, 1) + "\" x2=\"" + Number(x(start - 0.5), 1) + "\" y2=\"" +
             Number(bottom, 1) + "\" stroke=\"#999\" stroke-dasharray=\"" + kBlockDash + "\"/>\n";
    // The series itself.
    svg += "<path class=\"series\" id=\"" + std::string(series[s].id) +
           "\" fill=\"none\" stroke=\"" + series[s].color + "\" stroke-width=\"1.5\" d=\"";
    for (size_t i = 0; i < n; ++i)
      svg +=
          (i ? " L" : "M") + Number(x(rows[i].level), 1) + " " + Number(y(series[s].value(i)), 1);
    svg += "\"/>\n</g>\n";
  }
  svg += "<text x=\"" + Number(kLeft + plotWidth / 2, 1) + "\" y=\"" + Number(height - 6, 1) +
         "\" text-anchor=\"middle\">level</text>\n";
  svg += "</svg>\n";
  return svg;
}
