#include "engine/sdk/StatisticsClient.h"

#include <gtest/gtest.h>

#include "tests/engine/sdk/OutboxLines.h"

namespace fl::sdk {
namespace {

using nlohmann::ordered_json;

TEST(StatisticsClient, RecordsEveryCallInOrderAsOneLine) {
  const auto folder = test::FreshFolder();
  StatisticsClient client(folder);
  StatisticsConfig config;
  config.apiKey = "0123-secret";
  config.sessionTimeout = 300;
  config.logs = true;
  client.Activate(config);
  client.ResumeSession();
  client.SetUserProfileID("device-42");
  ParameterMap params;
  params.Add("ab_group", std::string());
  params.Add("level_number", 3);
  params.Add("level_random", false);
  params.Add("price", 0.99f);
  client.ReportEvent("level_start", params);
  client.SendEventsBuffer();
  client.ReportError("boom", "boom", "at Update");
  client.PauseSession();

  // Read while the client is alive: each line must already be on disk.
  const auto lines = test::ReadLines(folder / "outbox" / "statistics.jsonl");
  const std::vector<ordered_json> expected = {
      ordered_json::parse(
          R"({"call":"activate","config":{"apiKey":"set","sessionTimeout":300,"logs":true}})"),
      ordered_json::parse(R"({"call":"resumeSession"})"),
      ordered_json::parse(R"({"call":"setUserProfileID","id":"set"})"),
      ordered_json::parse(R"({"call":"reportEvent","event":"level_start","params":)"
                          R"({"ab_group":"","level_number":3,"level_random":false,"price":0.99}})"),
      ordered_json::parse(R"({"call":"sendEventsBuffer"})"),
      ordered_json::parse(
          R"({"call":"reportError","group":"boom","condition":"boom","stackTrace":"at Update"})"),
      ordered_json::parse(R"({"call":"pauseSession"})"),
  };
  EXPECT_EQ(lines, expected);
  // Types survive the trip: an integer stays an integer, a float a float.
  EXPECT_TRUE(lines[3]["params"]["level_number"].is_number_integer());
  EXPECT_TRUE(lines[3]["params"]["price"].is_number_float());
}

TEST(StatisticsClient, NeverWritesKeysOrIdsInClear) {
  const auto folder = test::FreshFolder();
  StatisticsClient client(folder);
  StatisticsConfig config;
  config.apiKey = "0123-secret";
  client.Activate(config);
  client.SetUserProfileID("device-42");
  client.Activate(StatisticsConfig{});
  client.SetUserProfileID("");

  std::ifstream in(folder / "outbox" / "statistics.jsonl");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text.find("secret"), std::string::npos);
  EXPECT_EQ(text.find("device-42"), std::string::npos);
  const auto lines = test::ReadLines(folder / "outbox" / "statistics.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["config"]["apiKey"], "set");
  EXPECT_EQ(lines[1]["id"], "set");
  EXPECT_EQ(lines[2]["config"]["apiKey"], "unset");
  EXPECT_EQ(lines[3]["id"], "unset");
}

TEST(StatisticsClient, AppendsAcrossClientsOfTheSameFolder) {
  const auto folder = test::FreshFolder();
  StatisticsClient(folder).SendEventsBuffer();
  StatisticsClient(folder).PauseSession();
  const auto lines = test::ReadLines(folder / "outbox" / "statistics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["call"], "pauseSession");
}

TEST(StatisticsClient, CurrentIsSilentUntilOneIsInstalled) {
  const auto folder = test::FreshFolder();
  StatisticsClient::Current().SendEventsBuffer();  // must neither crash nor write
  StatisticsClient mine(folder);
  StatisticsClient::SetCurrent(&mine);
  StatisticsClient::Current().SendEventsBuffer();
  StatisticsClient::SetCurrent(nullptr);
  EXPECT_EQ(test::ReadLines(folder / "outbox" / "statistics.jsonl").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(StatisticsClient::Current().OutboxFile()));
}

}  // namespace
}  // namespace fl::sdk
