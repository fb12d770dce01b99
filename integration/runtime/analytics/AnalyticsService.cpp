/*
 * Takes reports from the game, logs them and passes them to the adapters whose type matches the
 * selector. Most methods do this at once through Send, which runs its lambda before returning, so
 * capturing the arguments by reference is enough. Ad-watch reports for anything but banners take a
 * slower path: the best one is kept in fields and a coroutine sends it when the window closes.
 * Level and stage starts leave a time behind that the matching finish consumes. RunService has to
 * come first, or SetAdapters in its place, since with an empty adapter list a report is logged and
 * goes no further.
 */
#include "integration/runtime/analytics/AnalyticsService.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sdk/FloatText.h"
#include "engine/time/Time.h"
#include "integration/runtime/analytics/AppMetricaAdapter.h"
#include "integration/runtime/analytics/AppsFlyerAdapter.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

namespace {
// A std::string rather than a literal, so that the chains of + below start from a string; two
// literals cannot be added.
const std::string PREFIX = "[ANALYTICS] -> ";

// std::to_string would print a bool as 1 or 0.
std::string Flag(bool value) {
  return value ? "True" : "False";
}
std::string Name(AnalyticType type) {
  return ToString(type);
}
}  // namespace

FL_DEFINE_TYPE(AnalyticsService)

void AnalyticsService::RunService(const Settings::IntegrationSettings& settings) {
  _settings = &settings;
  fl::Log::Info(PREFIX + "Service run");
  // The adapters live on our object, so they last exactly as long as we do.
  auto* metrica = gameObject().AddComponent<AppMetricaAdapter>();
  // The owner is set before any report can arrive, because the adapter asks it for the A/B group;
  // without an owner the group is sent as an empty string.
  metrica->SetOwner(this);
  auto* flyer = gameObject().AddComponent<AppsFlyerAdapter>();
  // The order in this list is the order in which adapters are initialized and later receive
  // reports.
  _adapters = {metrica, flyer};
  for (IAnalyticsAdapter* adapter : _adapters)
    adapter->Initialize(*_settings);
}

// An AppMetrica adapter (1) is picked for All, as 1 & 3 = 1, and skipped for AppsFlyer, as 1 & 2 =
// 0. The result is a new vector, so Send keeps iterating over its own list even if SetAdapters is
// called meanwhile.
std::vector<IAnalyticsAdapter*> AnalyticsService::GetAdaptersToSend(
    AnalyticType analyticType) const {
  std::vector<IAnalyticsAdapter*> selected;
  for (IAnalyticsAdapter* adapter : _adapters)
    if (SharesBit(adapter->AnalyticType(), analyticType)) selected.push_back(adapter);
  return selected;
}

// The supplier returned here can be called without a test, and AppMetricaAdapter relies on that.
// The fallback is static because the method returns a reference, which would dangle if it pointed
// to a local.
const IAnalyticsService::AbGroupSupplier& AnalyticsService::AbGroupParam() const {
  // Nobody assigns a group yet: every event says "no group" rather than leaving the key out.
  static const AbGroupSupplier noGroup = [] { return std::string(); };
  return _abGroupParam ? _abGroupParam : noGroup;
}

// The limit test is written as !(now < max) so that NaN, for which comparisons are false, also
// takes the guarded branch and becomes 0. With a 32-bit int the limit rounds up to 2147483648 as a
// float, so a clock at or above that gives the largest int, and 12.9 gives 12.
int AnalyticsService::GameSeconds() const {
  const float now = fl::Time::time;
  // Truncated toward zero; a clock beyond int range is clamped rather than overflowed.
  if (!(now < static_cast<float>(std::numeric_limits<int>::max())))
    return std::isnan(now) ? 0 : std::numeric_limits<int>::max();
  return static_cast<int>(now);
}

// With a start at 12 and the clock at 47 this returns 35, and a second call returns -1 because the
// start was used up. Both ends are truncated before subtracting, so a run from 12.9 to 13.1 counts
// as 1 second.
int AnalyticsService::TakeElapsed(int& startTime) const {
  // A start at second 0 is valid, which is why the marker is negative and the test is not for
  // zero.
  if (startTime < 0) return -1;
  const int elapsed = GameSeconds() - startTime;
  startTime = -1;
  return elapsed;
}

void AnalyticsService::VideoAdsAvailable(Text adType, Text placement, Text result,
                                         AnalyticType analyticType) {
  // Logged before the adapters are chosen, so the line appears even when the selector matches none
  // of them.
  fl::Log::Info(PREFIX + "VideoAdsAvailable - ad_type: " + adType + ", placement: " + placement +
                ", result: " + result + ", analyticType: " + Name(analyticType));
  Send(analyticType, [&](IAnalyticsAdapter& a) { a.VideoAdsAvailable(adType, placement, result); });
}

void AnalyticsService::VideoAdsStarted(Text adType, Text placement, Text result,
                                       AnalyticType analyticType) {
  fl::Log::Info(PREFIX + "VideoAdsStarted - ad_type: " + adType + ", placement: " + placement +
                ", result: " + result + ", analyticType: " + Name(analyticType));
  // VideoAdsStared is how the adapter interface spells this method; overrides have to use the same
  // spelling.
  Send(analyticType, [&](IAnalyticsAdapter& a) { a.VideoAdsStared(adType, placement, result); });
}

// Within one window a report replaces the stored one only if its priority is strictly higher.
// Priorities 1, 3, 2 and 3 in a row send the first 3: the 2 is lower and the last one is a tie.
// Since the idle value is 0, a video report needs a priority of at least 1 to be sent at all.
void AnalyticsService::VideoAdsWatch(Text adType, Text placement, Text result, Level levelInfo,
                                     int priority, AnalyticType analyticType) {
  fl::Log::Info(PREFIX + "try VideoAdsWatch - ad_type: " + adType + ", placement: " + placement +
                ", result: " + result + ", level_info: " + ToString(levelInfo) +
                ", analyticType: " + Name(analyticType));
  // Banners report on their own schedule and never compete with the video window.
  if (adType == "banner") {
    // Sent directly, whatever its priority, and without touching the stored video report.
    Send(analyticType,
         [&](IAnalyticsAdapter& a) { a.VideoAdsWatch(adType, placement, result, levelInfo); });
    return;
  }
  // One ad shown can raise several watch reports (clicked, watched, rewarded...) within a
  // moment; the dashboard wants one, the most telling.
  if (priority <= _priority) return;
  // Copies are needed because the arguments are references that may be gone when the coroutine
  // reads these fields.
  _placement = placement;
  _adType = adType;
  _result = result;
  _levelInfo = levelInfo;
  _priority = priority;
  // A better report during the window only changes the fields. The coroutine is not restarted, so
  // the delay counts from the report that opened the window.
  if (!AdsWatchPending()) _adsCoroutine = StartCoroutine(SendVideoAdsWatchDelayed(analyticType));
}

// An empty handle means no window is open. A set handle is checked with the scheduler as well,
// since a routine stopped before its last lines would leave it set.
bool AnalyticsService::AdsWatchPending() const {
  return _adsCoroutine && gameObject().world().routines().IsRunning(_adsCoroutine);
}

// The selector is taken by value, so the coroutine keeps its own copy across the wait.
fl::Routine AnalyticsService::SendVideoAdsWatchDelayed(AnalyticType analyticType) {
  co_await fl::Seconds(AD_WATCH_WINDOW);
  // The fields are read after the wait, not before, so this is the winner of the whole window. The
  // earlier "try" lines show the candidates, this one what was sent.
  fl::Log::Info(PREFIX + "sent VideoAdsWatch - ad_type: " + _adType + ", placement: " + _placement +
                ", result: " + _result + ", level_info: " + ToString(_levelInfo) +
                ", analyticType: " + Name(analyticType));
  Send(analyticType,
       [&](IAnalyticsAdapter& a) { a.VideoAdsWatch(_adType, _placement, _result, _levelInfo); });
  // Reset after Send, which still reads the stored report. Clearing the handle lets the next
  // report open a new window.
  _adsCoroutine = {};
  // Without this, the next ad would have to beat the priority of the one just sent.
  _priority = 0;
}

void AnalyticsService::PaymentSucceed(Text inAppId, Text currency, float price, Text inAppType,
                                      AnalyticType analyticType) {
  // The price becomes text for the log alone; adapters receive the float.
  fl::Log::Info(PREFIX + "PaymentSucceed - inapp_id: " + inAppId + ", currency: " + currency +
                ", price: " + fl::sdk::FloatText(price) + ", inapp_type: " + inAppType +
                ", analyticType: " + Name(analyticType));
  Send(analyticType,
       [&](IAnalyticsAdapter& a) { a.PaymentSucceed(inAppId, currency, price, inAppType); });
}

void AnalyticsService::RateUs(Text showReason, int rateResult, AnalyticType analyticType) {
  fl::Log::Info(PREFIX + "RateUs - show_reason: " + showReason + ", rate_result: " +
                std::to_string(rateResult) + ", analyticType: " + Name(analyticType));
  Send(analyticType, [&](IAnalyticsAdapter& a) { a.RateUs(showReason, rateResult); });
}

void AnalyticsService::LevelStart(Level levelInfo, Text gameMode, AnalyticType analyticType) {
  // A second start without a finish in between overwrites the first, so the duration counts from
  // the latest start.
  _levelStartTime = GameSeconds();
  fl::Log::Info(PREFIX + "LevelStart - level_info: " + ToString(levelInfo) +
                ", game_mode: " + gameMode + ", analyticType: " + Name(analyticType));
  Send(analyticType, [&](IAnalyticsAdapter& a) { a.LevelStart(levelInfo, gameMode); });
}

void AnalyticsService::LevelFinish(Level levelInfo, Text gameMode, Text result, int progress,
                                   int continueCount, AnalyticType analyticType) {
  // Taken once and kept in a local, because TakeElapsed clears the start. Calling it again for the
  // adapters would send -1 while the log showed the real duration.
  const int time = TakeElapsed(_levelStartTime);
  fl::Log::Info(PREFIX + "LevelFinish - level_info: " + ToString(levelInfo) +
                ", game_mode: " + gameMode + ", result: " + result +
                ", time: " + std::to_string(time) + ", progress: " + std::to_string(progress) +
                ", continue: " + std::to_string(continueCount) +
                ", analyticType: " + Name(analyticType));
  Send(analyticType, [&](IAnalyticsAdapter& a) {
    a.LevelFinish(levelInfo, gameMode, result, time, progress, continueCount);
  });
}

void AnalyticsService::StageStart(Level levelInfo, Stage stageInfo, AnalyticType analyticType) {
  // Stages have their own start time, so they can run inside a level without disturbing its
  // duration. A level started at 10 with a stage from 15 to 40 and a finish at 70 reports 25 for
  // the stage and 60 for the level.
  _stageStartTime = GameSeconds();
  fl::Log::Info(PREFIX + "StageStart - level_info: " + ToString(levelInfo) +
                ", stage_info: " + ToString(stageInfo) + ", analyticType: " + Name(analyticType));
  Send(analyticType, [&](IAnalyticsAdapter& a) { a.StageStart(levelInfo, stageInfo); });
}

void AnalyticsService::StageFinish(Level levelInfo, Stage stageInfo, Text result, int progress,
                                   int continueCount, AnalyticType analyticType) {
  // As with levels, a finish without a start still goes out, with a time of -1.
  const int time = TakeElapsed(_stageStartTime);
  fl::Log::Info(PREFIX + "StageFinish - level_info: " + ToString(levelInfo) +
                ", stage_info: " + ToString(stageInfo) + ", result: " + result +
                ", time: " + std::to_string(time) + ", progress: " + std::to_string(progress) +
                ", continue: " + std::to_string(continueCount) +
                ", analyticType: " + Name(analyticType));
  Send(analyticType, [&](IAnalyticsAdapter& a) {
    a.StageFinish(levelInfo, stageInfo, result, time, progress, continueCount);
  });
}

void AnalyticsService::Tutorial(Text stepName, AnalyticType analyticType) {
  fl::Log::Info(PREFIX + "Tutorial - step_name: " + stepName +
                ", analyticType: " + Name(analyticType));
  Send(analyticType, [&](IAnalyticsAdapter& a) { a.Tutorial(stepName); });
}

void AnalyticsService::Technical(Text stepName, bool firstStart, AnalyticType analyticType) {
  fl::Log::Info(PREFIX + "Technical - step_name: " + stepName +
                ", first_start: " + Flag(firstStart) + ", analyticType: " + Name(analyticType));
  Send(analyticType, [&](IAnalyticsAdapter& a) { a.Technical(stepName, firstStart); });
}

void AnalyticsService::LevelUp(int level, AnalyticType analyticType) {
  fl::Log::Info(PREFIX + "LevelUp - level: " + std::to_string(level) +
                ", analyticType: " + Name(analyticType));
  Send(analyticType, [&](IAnalyticsAdapter& a) { a.LevelUp(level); });
}

void AnalyticsService::Errors(Text type, Text place, Text errorName, AnalyticType analyticType) {
  fl::Log::Info(PREFIX + "Errors - type: " + type + ", place: " + place +
                ", error_name: " + errorName + ", analyticType: " + Name(analyticType));
  Send(analyticType, [&](IAnalyticsAdapter& a) { a.Errors(type, place, errorName); });
}

void AnalyticsService::SkinUnlock(Text skinType, Text skinName, Text skinRarity, Text unlockType,
                                  AnalyticType analyticType) {
  fl::Log::Info(PREFIX + "SkinUnlock - skin_type: " + skinType + ", skin_name: " + skinName +
                ", skin_rarity: " + skinRarity + ", unlock_type: " + unlockType +
                ", analyticType: " + Name(analyticType));
  Send(analyticType,
       [&](IAnalyticsAdapter& a) { a.SkinUnlock(skinType, skinName, skinRarity, unlockType); });
}

void AnalyticsService::AbGroup(Text eventName, Text abGroupName, AnalyticType analyticType) {
  // The log labels eventName as "action", the key under which AppMetricaAdapter sends it.
  fl::Log::Info(PREFIX + "AbGroup - action: " + eventName + ", ab_group_name: " + abGroupName +
                ", analyticType: " + Name(analyticType));
  Send(analyticType, [&](IAnalyticsAdapter& a) { a.AbGroup(eventName, abGroupName); });
}

void AnalyticsService::CustomEvent(Text eventName, Params eventParams, bool sendInstant,
                                   AnalyticType analyticType) {
  // The log names the event but not its parameters; sendInstant is passed on for the adapter to
  // act on.
  fl::Log::Info(PREFIX + "CustomEvent - action: " + eventName +
                ", analyticType: " + Name(analyticType));
  // Routed like every other report: a caller that names a back-end gets its event there.
  Send(analyticType,
       [&](IAnalyticsAdapter& a) { a.CustomEvent(eventName, eventParams, sendInstant); });
}

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
