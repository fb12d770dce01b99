// The game's ad bridge against the ads service of this build, which has nothing ready.
#include "game/flow/AdManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/integration/runtime/subsystem/SubsystemFixture.h"

namespace {

using Tarvik::Client::Integration::Runtime::Ads::AdsService;
using Tarvik::Client::Integration::Runtime::Subsystem::IntegrationSubsystem;

class AdManagerTest
    : public Tarvik::Client::Integration::Runtime::Subsystem::Test::SubsystemFixture {
 protected:
  void SetUp() override {
    UseShippedSettings();
    IntegrationSubsystem::Initialize(content);
    ads = IntegrationSubsystem::Instance()->gameObject().GetComponent<AdsService>();
    manager = world.CreateObject("AdManager")->AddComponent<AdManager>();
  }
  AdsService* ads = nullptr;
  AdManager* manager = nullptr;
};

TEST_F(AdManagerTest, NothingReadyMeansNothingShown) {
  EXPECT_FALSE(manager->IsRewardedReady());
  manager->ShowInter("level_end", AdManager::LevelInfo{});
  manager->ShowRewarded("revive", AdManager::LevelInfo{});
  manager->ShowRewardedSkip("skip", std::nullopt);
  EXPECT_EQ(ads->placement(), "");  // no show request reached the service
}

TEST_F(AdManagerTest, BannerRoutineWaitsFiveGameSeconds) {
  const fl::RoutineHandle banner = manager->StartCoroutine(manager->DelayedShowBnner());
  RunUntil(4.9);
  EXPECT_TRUE(world.routines().IsRunning(banner));
  RunUntil(5.1);
  EXPECT_FALSE(world.routines().IsRunning(banner));
}

TEST(AdManagerWithoutLocator, DropsEveryRequest) {
  fl::World world;
  auto* manager = world.CreateObject("AdManager")->AddComponent<AdManager>();
  EXPECT_FALSE(manager->IsRewardedReady());
  manager->ShowRewarded("revive", std::nullopt);  // must not crash
}

}  // namespace
