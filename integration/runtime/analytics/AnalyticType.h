#pragma once
// Which analytics back-ends a report is for. Bit flags: a report reaches every adapter whose
// own type shares a bit with the report's.
#include <cstdint>
#include <string>

namespace Tarvik::Client::Integration::Runtime::Analytics {

enum class AnalyticType : std::int32_t {
  None = 0,
  AppMetrica = 1,
  AppsFlyer = 2,
  All = 3,
};

// The value's name ("All"), or its number when it has none.
std::string ToString(AnalyticType type);
bool SharesBit(AnalyticType a, AnalyticType b);

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
