#include "app/SimPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr double kWidth = 960, kLeft = 80, kRight = 24;
constexpr double kTop = 64, kPanel = 150, kGap = 44;
constexpr int kPanels = 4;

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
  std::vector<double> winRate(n);
  int wins = 0;
  for (size_t i = 0; i < n; ++i) {
    wins += rows[i].won ? 1 : 0;
    if (i >= size_t(window)) wins -= rows[i - size_t(window)].won ? 1 : 0;
    winRate[i] = double(wins) / double(std::min(i + 1, size_t(window)));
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

  const double plotWidth = kWidth - kLeft - kRight;
  const double height = kTop + kPanels * (kPanel + kGap) + 16;
  const auto x = [&](size_t i) {
    return kLeft + (n > 1 ? double(i) / double(n - 1) : 0.5) * plotWidth;
  };
  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth, 0) + "\" height=\"" +
         Number(height, 0) + "\" viewBox=\"0 0 " + Number(kWidth, 0) + " " + Number(height, 0) +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + Number(kLeft, 0) + "\" y=\"22\" font-size=\"15\">" + Escape(title) +
         "</text>\n";
  // The legend: one swatch and name per series, in panel order.
  svg += "<g class=\"legend\">\n";
  for (int s = 0; s < kPanels; ++s) {
    const double lx = kLeft + s * (plotWidth / kPanels);
    svg += "<rect x=\"" + Number(lx, 1) + "\" y=\"34\" width=\"14\" height=\"10\" fill=\"" +
           series[s].color + "\"/><text x=\"" + Number(lx + 20, 1) + "\" y=\"43\">" +
           Escape(series[s].label) + "</text>\n";
  }
  svg += "</g>\n";

  const double levelStep = NiceStep(double(std::max<size_t>(n, 1)));
  for (int s = 0; s < kPanels; ++s) {
    const double top = kTop + s * (kPanel + kGap), bottom = top + kPanel;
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
    // Axes, ticks and grid lines.
    svg += "<line x1=\"" + Number(kLeft, 1) + "\" y1=\"" + Number(top, 1) + "\" x2=\"" +
           Number(kLeft, 1) + "\" y2=\"" + Number(bottom, 1) + "\" stroke=\"black\"/>\n";
    svg += "<line x1=\"" + Number(kLeft, 1) + "\" y1=\"" + Number(bottom, 1) + "\" x2=\"" +
           Number(kLeft + plotWidth, 1) + "\" y2=\"" + Number(bottom, 1) +
           "\" stroke=\"black\"/>\n";
    const int decimals = DecimalsFor(step);
    for (double v = lo; v <= hi + step * 1e-6; v += step) {
      const double ty = y(v);
      svg += "<line x1=\"" + Number(kLeft - 4, 1) + "\" y1=\"" + Number(ty, 1) + "\" x2=\"" +
             Number(kLeft + plotWidth, 1) + "\" y2=\"" + Number(ty, 1) +
             "\" stroke=\"#ddd\"/><text x=\"" + Number(kLeft - 8, 1) + "\" y=\"" +
             Number(ty + 4, 1) + "\" text-anchor=\"end\">" + Number(v, decimals) + "</text>\n";
    }
    for (double level = 0; level <= double(n) + 1e-6; level += levelStep) {
      const double tx = n > 1 ? kLeft + std::max(0.0, level - 1) / double(n - 1) * plotWidth
                              : kLeft + plotWidth / 2;
      svg += "<line x1=\"" + Number(tx, 1) + "\" y1=\"" + Number(bottom, 1) + "\" x2=\"" +
             Number(tx, 1) + "\" y2=\"" + Number(bottom + 4, 1) +
             "\" stroke=\"black\"/><text x=\"" + Number(tx, 1) + "\" y=\"" +
             Number(bottom + 16, 1) + "\" text-anchor=\"middle\">" +
             Number(std::max(1.0, level), 0) + "</text>\n";
    }
    for (size_t i = 1; i < n && block > 0; ++i)
      if ((rows[i].level - 1) / block != (rows[i - 1].level - 1) / block)
        svg += "<line class=\"block\" x1=\"" + Number(x(i), 1) + "\" y1=\"" + Number(top, 1) +
               "\" x2=\"" + Number(x(i), 1) + "\" y2=\"" + Number(bottom, 1) +
               "\" stroke=\"#999\" stroke-dasharray=\"3 3\"/>\n";
    svg += "<text x=\"" + Number(kLeft + 6, 1) + "\" y=\"" + Number(top + 12, 1) + "\">" +
           Escape(series[s].label) + "</text>\n";
    // The series itself.
    svg += "<path class=\"series\" id=\"" + std::string(series[s].id) +
           "\" fill=\"none\" stroke=\"" + series[s].color + "\" stroke-width=\"1.5\" d=\"";
    for (size_t i = 0; i < n; ++i)
      svg += (i ? " L" : "M") + Number(x(i), 1) + " " + Number(y(series[s].value(i)), 1);
    svg += "\"/>\n</g>\n";
  }
  svg += "<text x=\"" + Number(kLeft + plotWidth / 2, 1) + "\" y=\"" + Number(height - 6, 1) +
         "\" text-anchor=\"middle\">levels played</text>\n";
  svg += "</svg>\n";
  return svg;
}
