/*
 * Translates each report into a parameter map and hands it to the current statistics client. The
 * fixed reports follow one path: GenerateDefaultDict starts the map, level or stage details and
 * the report's own values are added, and Report sends it and flushes if asked. A custom event
 * starts from the same map but talks to the client itself. Nothing is kept between reports except
 * the owner, which supplies the A/B group, and an optional connection source.
 */
#include "integration/runtime/analytics/AppMetricaAdapter.h"

#include "engine/device/Device.h"
#include "engine/sdk/StatisticsClient.h"
#include "integration/runtime/analytics/AnalyticsEvents.h"
#include "integration/runtime/utils/InternetStatusService.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

using E = AnalyticsEvents;
using fl::sdk::ParameterMap;

FL_DEFINE_TYPE(AppMetricaAdapter)

void AppMetricaAdapter::Initialize(const Settings::IntegrationSettings&) {
  // Ties the dashboard's users to devices; the id itself only ever goes to the client.
  fl::sdk::StatisticsClient::Current().SetUserProfileID(fl::device::Device::UniqueIdentifier());
}

// AbGroupParam()() first fetches the supplier and then calls it. Without an owner the key is still
// present, with an empty string as its value.
ParameterMap AppMetricaAdapter::GenerateDefaultDict() const {
  ParameterMap map;
  map.Add(E::AB_GROUP_PARAM, _owner ? _owner->AbGroupParam()() : std::string());
  return map;
}

// Shared by the three ad events, so that they describe an ad with the same keys.
void AppMetricaAdapter::AddAdEntries(ParameterMap& map, Text adType, Text placement,
                                     Text result) const {
  map.Add(E::AD_TYPE, adType);
  map.Add(E::PLACEMENT, placement);
  map.Add(E::RESULT, result);
  // Stays false when there is neither an injected source nor a connectivity monitor, so the key is
  // present in either case.
  bool connected = false;
  // An injected source takes precedence, and the monitor is then not consulted.
  if (_isConnected) {
    connected = _isConnected();
  } else if (const auto* monitor = Utils::InternetStatusService::Instance()) {
    connected = monitor->IsConnectedToInternet();
  }
  map.Add(E::CONNECTION, connected);
}

// The event is reported before the flush so that it is part of what the flush sends. With
// sendBuffer false, no flush is requested here.
void AppMetricaAdapter::Report(const char* eventName, const ParameterMap& map, bool sendBuffer) {
  auto& client = fl::sdk::StatisticsClient::Current();
  client.ReportEvent(eventName, map);
  if (sendBuffer) client.SendEventsBuffer();
}

void AppMetricaAdapter::VideoAdsAvailable(Text adType, Text placement, Text result) {
  ParameterMap map = GenerateDefaultDict();
  AddAdEntries(map, adType, placement, result);
  Report(E::VIDEO_ADS_AVAILABLE, map, false);
}

void AppMetricaAdapter::VideoAdsStared(Text adType, Text placement, Text result) {
  ParameterMap map = GenerateDefaultDict();
  AddAdEntries(map, adType, placement, result);
  Report(E::VIDEO_ADS_STARTED, map, false);
}

void AppMetricaAdapter::VideoAdsWatch(Text adType, Text placement, Text result, Level levelInfo) {
  ParameterMap map = GenerateDefaultDict();
  // The level is optional and is handed over as it came; LevelInfo decides which entries to add.
  LevelInfo::ParseAndAddLevelInfo(levelInfo, map);
  AddAdEntries(map, adType, placement, result);
  Report(E::VIDEO_ADS_WATCH, map, false);
}

void AppMetricaAdapter::PaymentSucceed(Text inAppId, Text currency, float price, Text inAppType) {
  ParameterMap map = GenerateDefaultDict();
  map.Add(E::INAPP_ID, inAppId);
  map.Add(E::CURRENCY, currency);
  // Added as a float, not as text, so the value keeps its numeric type in the map.
  map.Add(E::PRICE, price);
  map.Add(E::INAPP_TYPE, inAppType);
  Report(E::PAYMENT_SUCCEED, map, false);
}

void AppMetricaAdapter::RateUs(Text showReason, int rateResult) {
  ParameterMap map = GenerateDefaultDict();
  map.Add(E::SHOW_REASON, showReason);
  map.Add(E::RATE_RESULT, rateResult);
  Report(E::RATE_US, map, false);
}

void AppMetricaAdapter::LevelStart(Level levelInfo, Text gameMode) {
  ParameterMap map = GenerateDefaultDict();
  LevelInfo::ParseAndAddLevelInfo(levelInfo, map);
  map.Add(E::GAME_MODE, gameMode);
  // The true here asks for an immediate flush, unlike the ad, payment and rating events above.
  Report(E::LEVEL_START, map, true);
}

void AppMetricaAdapter::LevelFinish(Level levelInfo, Text gameMode, Text result, int time,
                                    int progress, int continueCount) {
  ParameterMap map = GenerateDefaultDict();
  LevelInfo::ParseAndAddLevelInfo(levelInfo, map);
  map.Add(E::GAME_MODE, gameMode);
  map.Add(E::RESULT, result);
  // The duration arrives already measured; from AnalyticsService it is -1 when no start came
  // before.
  map.Add(E::TIME, time);
  map.Add(E::PROGRESS, progress);
  map.Add(E::CONTINUE, continueCount);
  Report(E::LEVEL_FINISH, map, true);
}

void AppMetricaAdapter::StageStart(Level levelInfo, Stage stageInfo) {
  ParameterMap map = GenerateDefaultDict();
  // Stage events carry the level's entries as well as the stage's, so a stage can be tied to its
  // level.
  LevelInfo::ParseAndAddLevelInfo(levelInfo, map);
  StageInfo::ParseAndAddStageInfo(stageInfo, map);
  Report(E::STAGE_START, map, true);
}

void AppMetricaAdapter::StageFinish(Level levelInfo, Stage stageInfo, Text result, int time,
                                    int progress, int continueCount) {
  ParameterMap map = GenerateDefaultDict();
  LevelInfo::ParseAndAddLevelInfo(levelInfo, map);
  StageInfo::ParseAndAddStageInfo(stageInfo, map);
  map.Add(E::RESULT, result);
  map.Add(E::TIME, time);
  map.Add(E::PROGRESS, progress);
  map.Add(E::CONTINUE, continueCount);
  Report(E::STAGE_FINISH, map, true);
}

void AppMetricaAdapter::Tutorial(Text stepName) {
  ParameterMap map = GenerateDefaultDict();
  map.Add(E::STEP_NAME, stepName);
  // Flushed at once, as are technical steps, which use the same step key under another event name.
  Report(E::TUTORIAL, map, true);
}

void AppMetricaAdapter::Technical(Text stepName, bool firstStart) {
  ParameterMap map = GenerateDefaultDict();
  map.Add(E::STEP_NAME, stepName);
  map.Add(E::FIRST_START, firstStart);
  Report(E::TECHNICAL, map, true);
}

void AppMetricaAdapter::LevelUp(int level) {
  ParameterMap map = GenerateDefaultDict();
  map.Add(E::LEVEL, level);
  // A level-up is not flushed, although the level start and finish events are.
  Report(E::LEVEL_UP, map, false);
}

void AppMetricaAdapter::Errors(Text type, Text place, Text errorName) {
  ParameterMap map = GenerateDefaultDict();
  map.Add(E::TYPE, type);
  map.Add(E::PLACE, place);
  map.Add(E::ERROR_NAME, errorName);
  Report(E::ERRORS, map, true);
}

void AppMetricaAdapter::SkinUnlock(Text skinType, Text skinName, Text skinRarity, Text unlockType) {
  ParameterMap map = GenerateDefaultDict();
  map.Add(E::SKIN_TYPE, skinType);
  map.Add(E::SKIN_NAME, skinName);
  map.Add(E::SKIN_RARITY, skinRarity);
  map.Add(E::UNLOCK_TYPE, unlockType);
  Report(E::SKIN_UNLOCK, map, false);
}

// The map holds "ab_group" from the defaults next to "ab_group_name" from the caller, and the two
// can differ: the first comes from the owner's supplier, the second from this call.
void AppMetricaAdapter::AbGroup(Text eventName, Text abGroupName) {
  ParameterMap map = GenerateDefaultDict();
  map.Add(E::ACTION, eventName);
  map.Add(E::AB_GROUP_NAME, abGroupName);
  Report(E::AB_GROUP, map, true);
}

// With no eventParams the event still goes out, carrying just the default A/B group. Set is used
// in place of Add because a caller's key may already be in the map: a default "ab_group" of "" and
// a caller's "B" end as "B".
void AppMetricaAdapter::CustomEvent(Text eventName, Params eventParams, bool sendInstant) {
  ParameterMap map = GenerateDefaultDict();
  // The caller's values win, "ab_group" included: a custom event may carry its own group.
  if (eventParams)
    for (const auto& [key, value] : *eventParams)
      map.Set(key, value);
  // The name is the caller's string, while Report takes a const char* such as the constants in
  // AnalyticsEvents. The order is the same as there: event first, then the flush.
  auto& client = fl::sdk::StatisticsClient::Current();
  client.ReportEvent(eventName, map);
  if (sendInstant) client.SendEventsBuffer();
}

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
