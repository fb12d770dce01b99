#pragma once
// The level descriptor that travels with level, stage and ad reports. The game fills only the
// level number; the rest is there for games with named, looped or random levels.
#include <optional>
#include <string>

#include "engine/sdk/ParameterMap.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

class LevelInfo {
 public:
  static constexpr const char* LEVEL_NUMBER = "level_number";
  static constexpr const char* LEVEL_NAME = "level_name";
  static constexpr const char* LEVEL_COUNT = "level_count";
  static constexpr const char* LEVEL_DIFF = "level_diff";
  static constexpr const char* LEVEL_LOOP = "level_loop";
  static constexpr const char* LEVEL_RANDOM = "level_random";
  static constexpr const char* LEVEL_TYPE = "level_type";

  int LevelNumber = 0;
  std::string LevelName;
  int LevelCount = 0;
  std::string LevelDiff;
  int LevelLoop = 0;
  bool LevelRandom = false;
  std::string LevelType;

  // "LevelNumber: 3, LevelName: , LevelCount: 0, LevelDiff: , LevelLoop: 0, LevelRandom: False,
  // LevelType: " for a default descriptor of level 3.
  std::string ToString() const;

  // Appends the seven level keys, with their types, in the order above; nothing for an absent
  // descriptor. The keys must be new to the map.
  static void ParseAndAddLevelInfo(const std::optional<LevelInfo>& levelInfo,
                                   fl::sdk::ParameterMap& toDictionary);
};

// The descriptor's text, or nothing for an absent one (as the log lines print it).
std::string ToString(const std::optional<LevelInfo>& levelInfo);

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
