#pragma once
// The stage descriptor of stage reports (a level may be played in stages).
#include <optional>
#include <string>

#include "engine/sdk/ParameterMap.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

class StageInfo {
 public:
  static constexpr const char* STAGE_NUMBER = "stage_number";
  static constexpr const char* STAGE_NAME = "stage_name";
  static constexpr const char* STAGE_COUNT = "stage_count";

  int StageNumber = 0;
  std::string StageName;
  int StageCount = 0;

  // "StageNumber: 2, StageName: bridge, StageCount: 5"
  std::string ToString() const;

  // Appends the three stage keys in the order above; nothing for an absent descriptor.
  static void ParseAndAddStageInfo(const std::optional<StageInfo>& stageInfo,
                                   fl::sdk::ParameterMap& toDictionary);
};

std::string ToString(const std::optional<StageInfo>& stageInfo);

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
