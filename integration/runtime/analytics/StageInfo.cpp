/*
 * Gives a stage descriptor as a line of text or as parameter map entries, and lets callers pass an
 * absent one to either without a check.
 */
#include "integration/runtime/analytics/StageInfo.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

std::string StageInfo::ToString() const {
  return "StageNumber: " + std::to_string(StageNumber) + ", StageName: " + StageName +
         ", StageCount: " + std::to_string(StageCount);
}

void StageInfo::ParseAndAddStageInfo(const std::optional<StageInfo>& stageInfo,
                                     fl::sdk::ParameterMap& toDictionary) {
  if (!stageInfo) return;
  toDictionary.Add(STAGE_NUMBER, stageInfo->StageNumber);
  toDictionary.Add(STAGE_NAME, stageInfo->StageName);
  toDictionary.Add(STAGE_COUNT, stageInfo->StageCount);
}

// Absent and default differ: no stage gives an empty string, a default one "StageNumber: 0,
// StageName: , StageCount: 0".
std::string ToString(const std::optional<StageInfo>& stageInfo) {
  return stageInfo ? stageInfo->ToString() : std::string();
}

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
