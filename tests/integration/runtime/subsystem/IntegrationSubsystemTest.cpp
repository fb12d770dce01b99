/*
 * Checks how the integration layer starts, and what it does when its settings are absent, broken
 * or newer than the code. A test puts a settings file in the fixture's content folder, or leaves
 * it out, calls Initialize on that folder and then judges the result from the log, the outbox, the
 * locator and the world's objects. The file has to be in place before Initialize, because a later
 * call does not try again. What start-up does itself is visible straight after that call, while
 * first-frame work needs a world step.
 */
#include "integration/runtime/subsystem/IntegrationSubsystem.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/sdk/AttributionLauncher.h"
#include "integration/runtime/analytics/AppMetricaAdapter.h"
#include "integration/runtime/analytics/AppsFlyerAdapter.h"
#include "integration/runtime/utils/InternetStatusService.h"
#include "tests/integration/runtime/subsystem/SubsystemFixture.h"

namespace Tarvik::Client::Integration::Runtime::Subsystem {
namespace {

class IntegrationSubsystemTest : public Test::SubsystemFixture {};

// Lists component type names in the order the object holds them, so a comparison checks the order
// of attachment as well as presence.
std::vector<std::string> ComponentTypes(const fl::GameObject& o) {
  std::vector<std::string> names;
  for (const auto& c : o.components())
    names.push_back(c->Type().name);
  return names;
}

TEST_F(IntegrationSubsystemTest, StartsInOrderOnAHiddenSurvivingObject) {
  UseShippedSettings();
  IntegrationSubsystem::Initialize(content);
  // The whole log is compared, so an additional line or a changed order during start-up fails
  // here. The capture belongs to the fixture and is listening before Initialize is called.
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{
                                "[INTEGRATION] -> Initialize Integration Subsystem",
                                "[INTEGRATION] -> LoadSettings",
                                "[INTEGRATION] -> Run",
                                "[INTEGRATION] -> Add AppMetrica Launcher",
                                "[INTEGRATION] -> Add AppsFlyer Launcher",
                                "[ANALYTICS] -> Service run",
                            }));
  IntegrationSubsystem* locator = IntegrationSubsystem::Instance();
  ASSERT_NE(locator, nullptr);
  fl::GameObject& host = locator->gameObject();
  EXPECT_EQ(host.name, "IntegrationSubsystem");
  EXPECT_EQ(ComponentTypes(host),
            (std::vector<std::string>{"Transform", "IntegrationSubsystem", "InternetStatusService",
                                      "AnalyticsService", "AppMetricaAdapter", "AppsFlyerAdapter",
                                      "AdsService"}));
  const auto& children = host.transform().children();
  // An assert, because the two lines below index the children and must not run on a shorter list.
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->gameObject().name, "AppMetricaLauncher");
  EXPECT_EQ(children[1]->gameObject().name, "AppsFlyerLauncher");
  EXPECT_TRUE(locator->Running());
  // Compares addresses: the service handed out by the locator must be the very component on the
  // host object, not a separate instance.
  EXPECT_EQ(&locator->AnalyticsService(), host.GetComponent<Analytics::AnalyticsService>());
  EXPECT_EQ(&locator->AdsService(), host.GetComponent<Ads::AdsService>());
}

TEST_F(IntegrationSubsystemTest, OutsideClientsGetTheSettingsAndNeverTheKeysInClear) {
  // Each secret value carries the marker "KEY" in capitals. The final search is case-sensitive, so
  // field names such as "apiKey" and "devKey" in the output do not trip it, while any fragment of
  // a value that includes the marker does.
  WriteSettings(R"({"appMetricaApiKey": "metrica-KEY-1", "appsFlyerDevKey": "flyer-KEY-2",
                    "appsFlyerAppId": "id-KEY-3", "appsFlyerSessionTimeoutSec": 120})");
  IntegrationSubsystem::Initialize(content);
  // One frame is enough for the launchers' first-frame work, which resumes the statistics session
  // and starts the attribution client.
  world.Step();
  std::vector<std::string> statistics, attribution;
  for (const auto& l : outbox.Statistics())
    statistics.push_back(l.dump());
  for (const auto& l : outbox.Attribution())
    attribution.push_back(l.dump());
  // Keys and the profile id show up as "set", which tells that a value was given without telling
  // which. The sessionTimeout of 300 is not in the JSON written above, so it comes from a default;
  // the 120 that is written there belongs to the other client and appears in its list below.
  EXPECT_EQ(statistics, (std::vector<std::string>{
                            R"({"call":"activate","config":{"apiKey":"set","sessionTimeout":300,)"
                            R"("logs":true,"handleFirstActivationAsUpdate":false,)"
                            R"("statisticsSending":true,"locationTracking":true}})",
                            R"({"call":"setUserProfileID","id":"set"})",
                            R"({"call":"resumeSession"})",
                        }));
  // The session gap is set during start-up; the launcher starts the client on the first frame.
  EXPECT_EQ(attribution, (std::vector<std::string>{
                             R"({"call":"setMinTimeBetweenSessions","seconds":120})",
                             R"({"call":"setIsDebug","debug":false})",
                             R"({"call":"initSDK","devKey":"set","appId":"set",)"
                             R"("requestConversionData":true})",
                             R"({"call":"startSDK"})",
                         }));
  // Joins both outboxes and the log into one string, so a single search covers every place a key
  // could surface in this test.
  std::string everything;
  for (const auto& s : statistics)
    everything += s;
  for (const auto& s : attribution)
    everything += s;
  for (const auto& m : log.Messages())
    everything += m;
  EXPECT_EQ(everything.find("KEY"), std::string::npos);
}

TEST_F(IntegrationSubsystemTest, AutoRunOffLoadsSettingsAndStartsNothing) {
  WriteSettings(R"({"autoRun": false})");
  IntegrationSubsystem::Initialize(content);
  IntegrationSubsystem* locator = IntegrationSubsystem::Instance();
  ASSERT_NE(locator, nullptr);
  // Asserted because the next line dereferences it. With autoRun off the settings are still loaded
  // and readable; only the services stay down, which is why Running() is false and no launcher
  // children exist.
  ASSERT_NE(locator->Settings(), nullptr);
  EXPECT_FALSE(locator->Settings()->autoRun);
  EXPECT_FALSE(locator->Running());
  EXPECT_TRUE(locator->gameObject().transform().children().empty());
  EXPECT_EQ(Utils::InternetStatusService::Instance(), nullptr);
  // A step is taken before looking at the outbox, so work put off to the first frame would be
  // caught too.
  world.Step();
  EXPECT_TRUE(outbox.Statistics().empty());
}

TEST_F(IntegrationSubsystemTest, MissingSettingsLogTheErrorAndTheGameRunsOnWithoutServices) {
  IntegrationSubsystem::Initialize(content);
  // Asserted so that lines[2] exists. The count is also the baseline for the end of the test,
  // where neither the calls made on the locator nor a second Initialize may add a line.
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.lines[2].message,
            "Integration Settings not created! Create it in context menu "
            "Quorvel/Integration/Integration Settings and put it to any Resources folder!");
  EXPECT_EQ(log.lines[2].type, fl::LogType::Exception);
  IntegrationSubsystem* locator = IntegrationSubsystem::Instance();
  // A failed load still leaves a locator behind, so game code can go on calling through Instance()
  // without a null check of its own.
  ASSERT_NE(locator, nullptr);
  EXPECT_EQ(locator->Settings(), nullptr);
  EXPECT_FALSE(locator->Running());
  // The game's calls still land somewhere harmless.
  Analytics::LevelInfo level;
  level.LevelNumber = 1;
  locator->AnalyticsService().LevelStart(level, "levels", Analytics::AnalyticType::All);
  locator->AnalyticsService().LevelFinish(level, "levels", "win", 100, 0,
                                          Analytics::AnalyticType::All);
  int rewards = 0;
  EXPECT_FALSE(locator->AdsService().IsRewardVideoReady());
  // The reward callback runs once, before any frame is stepped, even though no rewarded video is
  // ready. A caller waiting for it is therefore not left hanging when the services are down.
  locator->AdsService().ShowVideo(
      true, "Main", level, [&] { ++rewards; }, false);
  EXPECT_EQ(rewards, 1);
  world.Step();
  EXPECT_TRUE(outbox.Statistics().empty());
  EXPECT_EQ(log.lines.size(), 3u);
  // Nothing retries later.
  IntegrationSubsystem::Initialize(content);
  EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(IntegrationSubsystemTest, ABadAssetIsReportedLikeAMissingOne) {
  // Valid JSON with the wrong type: a string where a boolean is expected. The error names the
  // field by its path, /autoRun, and is logged with the same Exception type as a missing file.
  WriteSettings(R"({"autoRun": "yes"})");
  IntegrationSubsystem::Initialize(content);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back().type, fl::LogType::Exception);
  EXPECT_NE(log.lines.back().message.find(": at /autoRun: expected true or false"),
            std::string::npos);
  EXPECT_FALSE(IntegrationSubsystem::Instance()->Running());
}

TEST_F(IntegrationSubsystemTest, ANewerAssetWithAFieldWeDoNotKnowStillRunsTheServices) {
  // A field name the loader does not recognise must cost one warning that names it and nothing
  // more; the fields it does know still take effect.
  WriteSettings(R"({"enableAnalytics": true, "appMetricaApiKey": "metrica-KEY-1",
                    "analyticsBatchSize": 50})");
  IntegrationSubsystem::Initialize(content);
  IntegrationSubsystem* locator = IntegrationSubsystem::Instance();
  ASSERT_TRUE(locator->Running());
  int named = 0;
  // Counts only warnings that quote the field name, so unrelated warnings do not disturb the
  // expected total of one.
  for (const auto& l : log.lines)
    if (l.type == fl::LogType::Warning &&
        l.message.find("\"analyticsBatchSize\"") != std::string::npos)
      ++named;
  EXPECT_EQ(named, 1);
  Analytics::LevelInfo level;
  level.LevelNumber = 3;
  locator->AnalyticsService().LevelStart(level, "levels", Analytics::AnalyticType::All);
  int starts = 0;
  // value() with a default is needed because lines such as "activate" have no "event" field. No
  // frame is stepped first: the event reaches the outbox during the LevelStart call.
  for (const auto& l : outbox.Statistics())
    if (l.value("event", "") == "level_start") ++starts;
  EXPECT_EQ(starts, 1);
}

TEST_F(IntegrationSubsystemTest, AMalformedAssetIsReportedByPositionNeverByItsText) {
  // The text stops inside the key's string, with neither the closing quote nor the brace, so the
  // parser fails right next to the secret. An error message quoting the nearby input would leak
  // it, hence the search for "KEY" in every log line below.
  WriteSettings(R"({"autoRun": true, "appMetricaApiKey": "metrica-KEY-1)");
  IntegrationSubsystem::Initialize(content);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back().type, fl::LogType::Exception);
  // The column is left open, so the check does not depend on where exactly the parser gives up.
  EXPECT_NE(log.lines.back().message.find(": not valid JSON at line 1, column "), std::string::npos)
      << log.lines.back().message;
  for (const auto& m : log.Messages())
    EXPECT_EQ(m.find("KEY"), std::string::npos) << m;
  EXPECT_FALSE(IntegrationSubsystem::Instance()->Running());
}

TEST_F(IntegrationSubsystemTest, SceneLoadsKeepTheOneLocatorAndItsServices) {
  UseShippedSettings();
  world.sceneBuilder = [](fl::World& w, int) { w.CreateObject("Level"); };
  IntegrationSubsystem::Initialize(content);
  IntegrationSubsystem* locator = IntegrationSubsystem::Instance();
  // Kept across the loads to show that the service stays at the same address, so references held
  // by the game remain valid.
  Analytics::IAnalyticsService* analytics = &locator->AnalyticsService();
  for (int load = 0; load < 2; ++load) {
    world.LoadSceneNow(0);
    // Repeated after each load on purpose: with a locator already present it must create no second
    // object and activate nothing again.
    IntegrationSubsystem::Initialize(content);  // as if the program started it again
    world.Step();
  }
  EXPECT_EQ(CountObjects("IntegrationSubsystem"), 1);
  // The scene was built twice but only one "Level" remains. Loading does clear ordinary objects,
  // so the locator's survival is not just a load that removes nothing.
  EXPECT_EQ(CountObjects("Level"), 1);
  EXPECT_EQ(IntegrationSubsystem::Instance(), locator);
  EXPECT_EQ(&locator->AnalyticsService(), analytics);
  int activations = 0;
  // The comparison yields a bool that adds 1 for each match.
  for (const auto& l : outbox.Statistics())
    activations += l["call"] == "activate";
  EXPECT_EQ(activations, 1);
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Runtime::Subsystem
