#include "integration/ios/idfa/AppTrackingTransparencyBehaviour.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Tarvik::Client::Ios::Idfa {
namespace {

TEST(AppTrackingTransparencyBehaviour, HandsTheStatusOnThenRemovesItsObject) {
  fl::World world;
  fl::GameObject* host = world.CreateObject("TrackingPrompt");
  auto* receiver = host->AddComponent<AppTrackingTransparencyBehaviour>();
  std::vector<TrackingAuthorizationStatus> heard;
  receiver->SetCallback([&](TrackingAuthorizationStatus s) { heard.push_back(s); });
  receiver->OnTrackingAuthorizationStatusReceived("Authorized");
  fl::Ref<fl::GameObject> ref = host;
  world.Step();
  EXPECT_EQ(heard,
            std::vector<TrackingAuthorizationStatus>{TrackingAuthorizationStatus::Authorized});
  EXPECT_TRUE(ref == nullptr);
}

TEST(AppTrackingTransparencyBehaviour, BadCallsInvokeNothingAndKeepTheObject) {
  const struct {
    std::optional<std::string> status;
    bool withCallback;
    const char* error;
  } cases[] = {
      {std::nullopt, true, "missing argument: status"},
      {"Denied", false, "missing argument: _callback"},
      {"denied", true, "\"denied\" is not a TrackingAuthorizationStatus"},
  };
  for (const auto& c : cases) {
    fl::World world;
    fl::GameObject* host = world.CreateObject("TrackingPrompt");
    auto* receiver = host->AddComponent<AppTrackingTransparencyBehaviour>();
    int calls = 0;
    if (c.withCallback) receiver->SetCallback([&](TrackingAuthorizationStatus) { ++calls; });
    try {
      receiver->OnTrackingAuthorizationStatusReceived(c.status);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    fl::Ref<fl::GameObject> ref = host;
    world.Step();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ref == nullptr);
  }
}

}  // namespace
}  // namespace Tarvik::Client::Ios::Idfa
