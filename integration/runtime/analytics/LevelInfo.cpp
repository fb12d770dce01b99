/*
 * Writes a level descriptor out in two forms, a line of text and typed entries in an event's
 * parameter map; an absent descriptor gives an empty string or no entries.
 */
#include "integration/runtime/analytics/LevelInfo.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

std::string LevelInfo::ToString() const {
  return "LevelNumber: " + std::to_string(LevelNumber) + ", LevelName: " + LevelName +
         ", LevelCount: " + std::to_string(LevelCount) + ", " + "LevelDiff: " + LevelDiff +
         ", LevelLoop: " + std::to_string(LevelLoop) +
         ", LevelRandom: " + (LevelRandom ? "True" : "False") + ", LevelType: " + LevelType;
}

// A present descriptor adds all its keys even where fields are unset: with only LevelNumber = 3,
// level_name goes in as an empty string and level_count as 0.
void LevelInfo::ParseAndAddLevelInfo(const std::optional<LevelInfo>& levelInfo,
                                     fl::sdk::ParameterMap& toDictionary) {
  if (!levelInfo) return;
  toDictionary.Add(LEVEL_NUMBER, levelInfo->LevelNumber);
  toDictionary.Add(LEVEL_NAME, levelInfo->LevelName);
  toDictionary.Add(LEVEL_COUNT, levelInfo->LevelCount);
  toDictionary.Add(LEVEL_DIFF, levelInfo->LevelDiff);
  toDictionary.Add(LEVEL_LOOP, levelInfo->LevelLoop);
  toDictionary.Add(LEVEL_RANDOM, levelInfo->LevelRandom);
  toDictionary.Add(LEVEL_TYPE, levelInfo->LevelType);
}

std::string ToString(const std::optional<LevelInfo>& levelInfo) {
  return levelInfo ? levelInfo->ToString() : std::string();
}

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
