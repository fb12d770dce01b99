#include "engine/sdk/FloatText.h"

#include <charconv>
#include <cmath>

namespace fl::sdk {

std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  // to_chars ignores the locale, unlike printf.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::general, 7);
  std::string text(buffer, end);
  // The services read exponents as "E+07", never "e+07".
  if (auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
  return text;
}

}  // namespace fl::sdk
