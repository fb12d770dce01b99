/*
 * Pins the text and key forms of the level and stage descriptors and the bit rules of the adapter
 * selector. A descriptor has two outputs: a one-line string and typed keys appended to a parameter
 * map. An absent level prints as an empty string, and an absent level or stage leaves the map
 * untouched.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "integration/runtime/analytics/AnalyticType.h"
#include "integration/runtime/analytics/LevelInfo.h"
#include "integration/runtime/analytics/StageInfo.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {
namespace {

TEST(LevelInfo, PrintsEveryFieldEndingInABlankType) {
  LevelInfo info;
  info.LevelNumber = 3;
  EXPECT_EQ(info.ToString(),
            "LevelNumber: 3, LevelName: , LevelCount: 0, LevelDiff: , LevelLoop: 0, "
            "LevelRandom: False, LevelType: ");
  info = {7, "ice", 40, "hard", 2, true, "boss"};
  EXPECT_EQ(info.ToString(),
            "LevelNumber: 7, LevelName: ice, LevelCount: 40, LevelDiff: hard, LevelLoop: 2, "
            "LevelRandom: True, LevelType: boss");
  EXPECT_EQ(ToString(std::optional<LevelInfo>()), "");
}

TEST(StageInfo, PrintsEveryField) {
  EXPECT_EQ((StageInfo{2, "bridge", 5}).ToString(),
            "StageNumber: 2, StageName: bridge, StageCount: 5");
}

// The map starts with one entry, so the size of 1 after the absent level proves that nothing was
// added or removed. A default level then appends its keys behind ab_group, even though their
// values are empty or zero.
TEST(LevelInfo, AddsSevenTypedKeysInOrderOrNothingWhenAbsent) {
  fl::sdk::ParameterMap map;
  map.Add("ab_group", std::string());
  LevelInfo::ParseAndAddLevelInfo(std::nullopt, map);
  EXPECT_EQ(map.Size(), 1u);
  LevelInfo::ParseAndAddLevelInfo(LevelInfo{}, map);
  EXPECT_EQ(map.ToJson().dump(),
            R"({"ab_group":"","level_number":0,"level_name":"","level_count":0,"level_diff":"",)"
            R"("level_loop":0,"level_random":false,"level_type":""})");
}

TEST(StageInfo, AddsThreeTypedKeysInOrderOrNothingWhenAbsent) {
  fl::sdk::ParameterMap map;
  StageInfo::ParseAndAddStageInfo(std::nullopt, map);
  EXPECT_TRUE(map.Empty());
  StageInfo::ParseAndAddStageInfo(StageInfo{4, "top", 9}, map);
  EXPECT_EQ(map.ToJson().dump(), R"({"stage_number":4,"stage_name":"top","stage_count":9})");
}

TEST(AnalyticType, NamesAndSharedBits) {
  EXPECT_EQ(ToString(AnalyticType::None), "None");
  EXPECT_EQ(ToString(AnalyticType::AppMetrica), "AppMetrica");
  EXPECT_EQ(ToString(AnalyticType::AppsFlyer), "AppsFlyer");
  EXPECT_EQ(ToString(AnalyticType::All), "All");
  // A value without a name prints as its number.
  EXPECT_EQ(ToString(static_cast<AnalyticType>(4)), "4");
  EXPECT_TRUE(SharesBit(AnalyticType::All, AnalyticType::AppsFlyer));
  EXPECT_FALSE(SharesBit(AnalyticType::AppMetrica, AnalyticType::AppsFlyer));
  // None has no bits, so it matches nothing, not even All.
  EXPECT_FALSE(SharesBit(AnalyticType::None, AnalyticType::All));
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Runtime::Analytics
