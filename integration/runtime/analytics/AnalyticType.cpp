/*
 * Turns selectors into text for log lines and tests whether two of them overlap, which decides the
 * adapters a report reaches.
 */
#include "integration/runtime/analytics/AnalyticType.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

std::string ToString(AnalyticType type) {
  switch (type) {
    case AnalyticType::None:
      return "None";
    case AnalyticType::AppMetrica:
      return "AppMetrica";
    case AnalyticType::AppsFlyer:
      return "AppsFlyer";
    case AnalyticType::All:
      return "All";
  }
  // A value without a name, such as 4, becomes "4".
  return std::to_string(static_cast<std::int32_t>(type));
}

// None is 0 and matches nothing, not even itself. All with AppsFlyer gives 3 & 2 = 2, a match.
bool SharesBit(AnalyticType a, AnalyticType b) {
  return (static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b)) != 0;
}

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
