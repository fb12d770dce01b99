#include "engine/sdk/AttributionClient.h"

#include <gtest/gtest.h>

#include "tests/engine/sdk/OutboxLines.h"

namespace fl::sdk {
namespace {

using nlohmann::ordered_json;

TEST(AttributionClient, RecordsEveryCallInOrderWithTextParameters) {
  const auto folder = test::FreshFolder();
  AttributionClient client(folder);
  client.SetMinTimeBetweenSessions(300);
  client.SetIsDebug(false);
  client.InitSDK("dev-key-secret", "id123456", true);
  client.StartSDK();
  client.SendEvent("af_purchase", {{"af_content_id", "skin"}, {"af_revenue", "0.99"}});

  const auto lines = test::ReadLines(folder / "outbox" / "attribution.jsonl");
  const std::vector<ordered_json> expected = {
      ordered_json::parse(R"({"call":"setMinTimeBetweenSessions","seconds":300})"),
      ordered_json::parse(R"({"call":"setIsDebug","debug":false})"),
      ordered_json::parse(
          R"({"call":"initSDK","devKey":"set","appId":"set","requestConversionData":true})"),
      ordered_json::parse(R"({"call":"startSDK"})"),
      ordered_json::parse(R"({"call":"sendEvent","event":"af_purchase","params":)"
                          R"({"af_content_id":"skin","af_revenue":"0.99"}})"),
  };
  EXPECT_EQ(lines, expected);
}

TEST(AttributionClient, EmptyKeysReadUnset) {
  const auto folder = test::FreshFolder();
  AttributionClient(folder).InitSDK("", "", false);
  const auto lines = test::ReadLines(folder / "outbox" / "attribution.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["devKey"], "unset");
  EXPECT_EQ(lines[0]["appId"], "unset");
}

}  // namespace
}  // namespace fl::sdk
