#include "integration/example/Example.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/integration/runtime/subsystem/SubsystemFixture.h"

namespace Tarvik::Client::Integration::Example {
namespace {

class ExampleTest : public Runtime::Subsystem::Test::SubsystemFixture {};

TEST_F(ExampleTest, EachButtonLogsItsNameAndCallsItsService) {
  UseShippedSettings();
  Runtime::Subsystem::IntegrationSubsystem::Initialize(content);
  auto* example = world.CreateObject("Example")->AddComponent<Example>();
  log.lines.clear();
  for (const char* button :
       {"OnShowBannerButtonClick", "OnShowRewardButtonClick", "OnShowInterButtonClick",
        "OnSendLevelStartButtonClick", "OnSendLevelFinishButtonClick"}) {
    const fl::OperationInfo* op = Example::StaticType().FindOperation(button);
    ASSERT_NE(op, nullptr) << button;
    struct NoContext : fl::LoadContext {
      void Fail(const std::string& e) override { throw std::runtime_error(e); }
      void Push(std::string_view) override {}
      void Push(size_t) override {}
      void Pop() override {}
      void Resolve(const fl::Json&, std::function<bool(fl::Object*)>, std::string) override {}
    } context;
    op->bind(fl::Json::array(), context)(*example);
  }
  const std::string DEFAULT_LEVEL =
      "LevelNumber: 0, LevelName: , LevelCount: 0, LevelDiff: , LevelLoop: 0, "
      "LevelRandom: False, LevelType: ";
  EXPECT_EQ(log.Messages(),
            (std::vector<std::string>{
                "OnShowBannerButtonClick", "OnShowRewardButtonClick", "OnShowInterButtonClick",
                "OnSendLevelStartButtonClick",
                "[ANALYTICS] -> LevelStart - level_info: " + DEFAULT_LEVEL +
                    ", game_mode: level0001, analyticType: All",
                "OnSendLevelFinishButtonClick",
                "[ANALYTICS] -> LevelFinish - level_info: " + DEFAULT_LEVEL +
                    ", game_mode: level0001, result: finish, time: 0, progress: 100, continue: 1, "
                    "analyticType: All"}));
  auto* ads = Runtime::Subsystem::IntegrationSubsystem::Instance()
                  ->gameObject()
                  .GetComponent<Runtime::Ads::AdsService>();
  EXPECT_EQ(ads->placement(), "Main");
}

}  // namespace
}  // namespace Tarvik::Client::Integration::Example
