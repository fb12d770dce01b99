/*
 * Holds compile-time strings that AppMetricaAdapter passes to the statistics client, some as the
 * event's name and the rest as keys in its parameter map. Nothing here has state or needs a call
 * order. Changing a string changes what is reported, while renaming a constant affects the code
 * alone.
 */
#pragma once
// The analytics vocabulary: event names and parameter keys as the dashboards know them.
// The level and stage keys belong to LevelInfo and StageInfo.
namespace Tarvik::Client::Integration::Runtime::Analytics {

struct AnalyticsEvents {
  // The constants down to AB_GROUP are event names, one for each fixed report; custom events bring
  // their own name.
  static constexpr const char* VIDEO_ADS_AVAILABLE = "video_ads_available";
  static constexpr const char* VIDEO_ADS_STARTED = "video_ads_started";
  static constexpr const char* VIDEO_ADS_WATCH = "video_ads_watch";
  static constexpr const char* PAYMENT_SUCCEED = "payment_succeed";
  static constexpr const char* RATE_US = "rate_us";
  static constexpr const char* LEVEL_START = "level_start";
  static constexpr const char* LEVEL_FINISH = "level_finish";
  static constexpr const char* STAGE_START = "stage_start";
  static constexpr const char* STAGE_FINISH = "stage_finish";
  static constexpr const char* TUTORIAL = "tutorial";
  static constexpr const char* TECHNICAL = "technical";
  static constexpr const char* LEVEL_UP = "level_up";
  static constexpr const char* ERRORS = "errors";
  static constexpr const char* SKIN_UNLOCK = "skin_unlock";
  static constexpr const char* AB_GROUP = "ab_group";

  // From here on the constants are parameter keys. Several serve more than one event, so changing
  // such a key alters all the events that use it.
  static constexpr const char* AD_TYPE = "ad_type";
  static constexpr const char* PLACEMENT = "placement";
  // Shared by the ad events and by the level and stage finish events.
  static constexpr const char* RESULT = "result";
  static constexpr const char* CONNECTION = "connection";
  static constexpr const char* INAPP_ID = "inapp_id";
  static constexpr const char* CURRENCY = "currency";
  static constexpr const char* PRICE = "price";
  static constexpr const char* INAPP_TYPE = "inapp_type";
  static constexpr const char* SHOW_REASON = "show_reason";
  static constexpr const char* RATE_RESULT = "rate_result";
  static constexpr const char* GAME_MODE = "game_mode";
  // Whole seconds as measured by AnalyticsService, or -1 when a finish had no start before it.
  static constexpr const char* TIME = "time";
  static constexpr const char* PROGRESS = "progress";
  static constexpr const char* CONTINUE = "continue";
  // Used by both the tutorial and the technical event; the event name tells them apart.
  static constexpr const char* STEP_NAME = "step_name";
  static constexpr const char* FIRST_START = "first_start";
  static constexpr const char* LEVEL = "level";
  static constexpr const char* TYPE = "type";
  static constexpr const char* PLACE = "place";
  static constexpr const char* ERROR_NAME = "error_name";
  static constexpr const char* SKIN_TYPE = "skin_type";
  static constexpr const char* SKIN_NAME = "skin_name";
  static constexpr const char* SKIN_RARITY = "skin_rarity";
  static constexpr const char* UNLOCK_TYPE = "unlock_type";
  // In the A/B event this key holds the caller's eventName, while the event itself is reported as
  // AB_GROUP.
  static constexpr const char* ACTION = "action";
  static constexpr const char* AB_GROUP_NAME = "ab_group_name";
  // Same text as AB_GROUP but a different role: this is the key that the adapter's default map
  // puts into events, AB_GROUP is an event name.
  static constexpr const char* AB_GROUP_PARAM = "ab_group";
};

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
