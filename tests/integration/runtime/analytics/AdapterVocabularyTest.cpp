// Every report of both back-ends against what reaches the outside clients: event name, keys in
// order, value types (the JSON text shows them: "3" integer, "0.99" number, "false" boolean,
// "\"\"" string) and whether the statistics buffer is sent at once.
#include <gtest/gtest.h>

#include <functional>

#include "integration/runtime/analytics/AnalyticsService.h"
#include "integration/runtime/analytics/AppMetricaAdapter.h"
#include "integration/runtime/analytics/AppsFlyerAdapter.h"
#include "tests/integration/support/OutboxFolder.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {
namespace {

// The level keys as they come out for the level numbered 3 in the big test. There is no comma at
// either end, so whoever joins this to other keys adds one.
constexpr const char* LEVEL_KEYS =
    R"("level_number":3,"level_name":"","level_count":0,"level_diff":"","level_loop":0,)"
    R"("level_random":false,"level_type":"")";
constexpr const char* STAGE_KEYS = R"("stage_number":2,"stage_name":"bridge","stage_count":5)";

// Wraps a key fragment in the full statistics line. The group comes first and is empty, because
// the fixture sets no group supplier on its owner. For level_up with "level":5 the params become
// {"ab_group":"","level":5}; empty keys drop the comma too, which keeps the text valid JSON.
std::string Event(const std::string& name, const std::string& keys) {
  return R"({"call":"reportEvent","event":")" + name + R"(","params":{"ab_group":"")" +
         (keys.empty() ? "" : "," + keys) + "}}";
}

// Runs both adapters against one outbox folder and reads back the lines they leave. Members are
// destroyed in reverse order, so owner and connected, declared before metrica, outlive the adapter
// that was given access to them.
class AdapterVocabulary : public ::testing::Test {
 protected:
  // Only metrica gets an owner and a connection source. The callback reads connected at the time
  // of the call, so a test can still change the flag after setup.
  void SetUp() override {
    metrica.SetOwner(&owner);
    metrica.SetConnectionSource([this] { return connected; });
    metrica.Initialize(settings);
    flyer.Initialize(settings);
    initialStatistics = outbox.Statistics().size();
    initialAttribution = outbox.Attribution().size();
  }
  std::vector<std::string> NewStatistics() const {
    return Since(outbox.Statistics(), initialStatistics);
  }
  std::vector<std::string> NewAttribution() const {
    return Since(outbox.Attribution(), initialAttribution);
  }
  // Turns the lines from the given index onward into compact JSON text. Comparing text checks key
  // order and also tells 2 from 2.0, which are equal as JSON numbers. An index equal to the line
  // count gives an empty vector.
  static std::vector<std::string> Since(const std::vector<nlohmann::ordered_json>& lines,
                                        size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < lines.size(); ++i)
      out.push_back(lines[i].dump());
    return out;
  }

  Integration::Test::OutboxFolder outbox;
  Settings::IntegrationSettings settings;
  bool connected = true;
  AnalyticsService owner;
  AppMetricaAdapter metrica;
  AppsFlyerAdapter flyer;
  size_t initialStatistics = 0;
  size_t initialAttribution = 0;
};

// Sends each call to both adapters through the shared interface and compares the exact lines added
// on each side. The sides print values differently: a price of 2.0f is the number 2.0 in
// statistics but the string "2" in attribution.
TEST_F(AdapterVocabulary, EveryOperationAgainstItsEvent) {
  // These values must agree with LEVEL_KEYS and STAGE_KEYS, which spell them out as text.
  const std::optional<LevelInfo> l3 = LevelInfo{3, "", 0, "", 0, false, ""};
  const std::optional<StageInfo> s2 = StageInfo{2, "bridge", 5};
  // One parameter each of string, boolean, integer and float. The map brings its own ab_group, and
  // the expected event carries that "B" once, in place of the owner's empty group.
  fl::sdk::ParameterMap custom;
  custom.Add("ab_group", std::string("B"));
  custom.Add("boss", true);
  custom.Add("hp", 12);
  custom.Add("speed", 1.5f);
  const std::string L = LEVEL_KEYS, S = STAGE_KEYS;
  // The calls pass only the first three values; the adapter adds the connection flag from its
  // source, which answers true here.
  const std::string AD =
      R"("ad_type":"rewarded","placement":"Main","result":"success","connection":true)";
  // The lambdas take auto&, so each fits a std::function over the interface and one row can drive
  // either adapter. An empty attribution list is a real expectation: flyer must write nothing for
  // that call.
  const struct {
    const char* name;
    std::function<void(IAnalyticsAdapter&)> call;
    std::string event;  // the statistics line
    bool buffer;
    std::vector<std::string> attribution;
  } cases[] = {
      {"VideoAdsAvailable",
       [](auto& a) { a.VideoAdsAvailable("rewarded", "Main", "success"); },
       Event("video_ads_available", AD),
       false,
       {}},
      {"VideoAdsStared",
       [](auto& a) { a.VideoAdsStared("rewarded", "Main", "success"); },
       Event("video_ads_started", AD),
       false,
       {}},
      {"VideoAdsWatch",
       [&](auto& a) { a.VideoAdsWatch("rewarded", "Main", "success", l3); },
       Event("video_ads_watch", L + "," + AD),
       false,
       {}},
      {"VideoAdsWatch without level",
       [](auto& a) { a.VideoAdsWatch("rewarded", "Main", "success", std::nullopt); },
       Event("video_ads_watch", AD),
       false,
       {}},
      {"PaymentSucceed",
       [](auto& a) { a.PaymentSucceed("skin_pack", "USD", 0.99f, "non_consumable"); },
       Event(
           "payment_succeed",
           R"("inapp_id":"skin_pack","currency":"USD","price":0.99,"inapp_type":"non_consumable")"),
       false,
       {R"({"call":"sendEvent","event":"af_purchase","params":{"af_content_id":"skin_pack",)"
        R"("af_content_type":"non_consumable","af_revenue":"0.99","af_currency":"USD","af_quantity":"1"}})"}},
      {"PaymentSucceed whole price",
       [](auto& a) { a.PaymentSucceed("coins", "EUR", 2.0f, "consumable"); },
       Event("payment_succeed",
             R"("inapp_id":"coins","currency":"EUR","price":2.0,"inapp_type":"consumable")"),
       false,
       {R"({"call":"sendEvent","event":"af_purchase","params":{"af_content_id":"coins",)"
        R"("af_content_type":"consumable","af_revenue":"2","af_currency":"EUR","af_quantity":"1"}})"}},
      {"RateUs",
       [](auto& a) { a.RateUs("level_10", 4); },
       Event("rate_us", R"("show_reason":"level_10","rate_result":4)"),
       false,
       {}},
      {"LevelStart",
       [&](auto& a) { a.LevelStart(l3, "levels"); },
       Event("level_start", L + R"(,"game_mode":"levels")"),
       true,
       {}},
      {"LevelFinish",
       [&](auto& a) { a.LevelFinish(l3, "levels", "win", 42, 100, 0); },
       Event("level_finish",
             L + R"(,"game_mode":"levels","result":"win","time":42,"progress":100,"continue":0)"),
       true,
       {}},
      {"StageStart",
       [&](auto& a) { a.StageStart(l3, s2); },
       Event("stage_start", L + "," + S),
       true,
       {}},
      {"StageFinish",
       [&](auto& a) { a.StageFinish(l3, s2, "lose", -1, 30, 2); },
       Event("stage_finish",
             L + "," + S + R"(,"result":"lose","time":-1,"progress":30,"continue":2)"),
       true,
       {}},
      {"Tutorial",
       [](auto& a) { a.Tutorial("swipe"); },
       Event("tutorial", R"("step_name":"swipe")"),
       true,
       {}},
      {"Technical",
       [](auto& a) { a.Technical("boot", false); },
       Event("technical", R"("step_name":"boot","first_start":false)"),
       true,
       {}},
      {"LevelUp", [](auto& a) { a.LevelUp(5); }, Event("level_up", R"("level":5)"), false, {}},
      {"Errors",
       [](auto& a) { a.Errors("save", "menu", "disk_full"); },
       Event("errors", R"("type":"save","place":"menu","error_name":"disk_full")"),
       true,
       {}},
      {"SkinUnlock",
       [](auto& a) { a.SkinUnlock("cone", "mint", "rare", "random"); },
       Event(
           "skin_unlock",
           R"("skin_type":"cone","skin_name":"mint","skin_rarity":"rare","unlock_type":"random")"),
       false,
       {}},
      {"AbGroup",
       [](auto& a) { a.AbGroup("assign", "B"); },
       Event("ab_group", R"("action":"assign","ab_group_name":"B")"),
       true,
       {}},
      {"CustomEvent instant",
       [&](auto& a) { a.CustomEvent("boss_seen", custom, true); },
       R"({"call":"reportEvent","event":"boss_seen","params":{"ab_group":"B","boss":true,"hp":12,"speed":1.5}})",
       true,
       {R"({"call":"sendEvent","event":"boss_seen","params":{"ab_group":"B","boss":"True","hp":"12","speed":"1.5"}})"}},
      {"CustomEvent buffered",
       [](auto& a) { a.CustomEvent("menu", std::nullopt, false); },
       R"({"call":"reportEvent","event":"menu","params":{"ab_group":""}})",
       false,
       {R"({"call":"sendEvent","event":"menu","params":{}})"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t s = outbox.Statistics().size(), a = outbox.Attribution().size();
    c.call(metrica);
    c.call(flyer);
    // The buffer line is expected after the event line. LevelStart therefore needs two lines and
    // LevelUp one; a missing, extra or swapped line fails the row.
    std::vector<std::string> expected{c.event};
    if (c.buffer) expected.push_back(R"({"call":"sendEventsBuffer"})");
    EXPECT_EQ(Since(outbox.Statistics(), s), expected);
    EXPECT_EQ(Since(outbox.Attribution(), a), c.attribution);
  }
}

// Looks at the whole outbox, so an additional line written during setup fails as well. The sizes
// are asserted first because index 0 must exist. The 300 seconds equal the default of
// appsFlyerSessionTimeoutSec, which the settings here keep.
TEST_F(AdapterVocabulary, InitializeSetsProfileAndSessionGap) {
  const auto statistics = outbox.Statistics();
  ASSERT_EQ(statistics.size(), 1u);
  EXPECT_EQ(statistics[0].dump(), R"({"call":"setUserProfileID","id":"set"})");
  const auto attribution = outbox.Attribution();
  ASSERT_EQ(attribution.size(), 1u);
  EXPECT_EQ(attribution[0].dump(), R"({"call":"setMinTimeBetweenSessions","seconds":300})");
}

// The flag is switched between two reports to show that an event keeps the value read when it was
// built. Ad events send no buffer request, so each call adds one line and the pair sits at size -
// 2 and back().
TEST_F(AdapterVocabulary, AdEventsCarryTheConnectionFlagWhenBuilt) {
  connected = false;
  metrica.VideoAdsAvailable("banner", "game", "start");
  connected = true;
  metrica.VideoAdsStared("banner", "game", "start");
  const auto lines = outbox.Statistics();
  EXPECT_EQ(lines[lines.size() - 2]["params"]["connection"], false);
  EXPECT_EQ(lines.back()["params"]["connection"], true);
}

// An adapter that cached the first supplier's answer would write "A" twice. LevelUp suits this
// check because it sends no buffer request, which would take one of the last two places.
TEST_F(AdapterVocabulary, AbGroupIsReadFromTheOwnerForEachEvent) {
  owner.SetAbGroupParam([] { return std::string("A"); });
  metrica.LevelUp(1);
  owner.SetAbGroupParam([] { return std::string("C"); });
  metrica.LevelUp(2);
  const auto lines = outbox.Statistics();
  EXPECT_EQ(lines[lines.size() - 2]["params"]["ab_group"], "A");
  EXPECT_EQ(lines.back()["params"]["ab_group"], "C");
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Runtime::Analytics
