#include "integration/ios/idfa/AppTrackingTransparency.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Tarvik::Client::Ios::Idfa {
namespace {

TEST(AppTrackingTransparency, DummyAnswersNotDeterminedBeforeReturning) {
  int calls = 0;
  TrackingAuthorizationStatus heard = TrackingAuthorizationStatus::Authorized;
  AppTrackingTransparency::RequestTrackingAuthorization(
      [&](TrackingAuthorizationStatus s) {
        ++calls;
        heard = s;
      },
      true);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(heard, TrackingAuthorizationStatus::NotDetermined);
}

TEST(AppTrackingTransparency, AsyncRequestIsAlreadyComplete) {
  auto result = AppTrackingTransparency::RequestTrackingAuthorizationAsync(false);
  ASSERT_EQ(result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_EQ(result.get(), TrackingAuthorizationStatus::NotDetermined);
}

TEST(TrackingAuthorizationStatus, ParsesExactNamesAndNumbersOnly) {
  const struct {
    const char* text;
    std::optional<TrackingAuthorizationStatus> parsed;
  } cases[] = {
      {"Authorized", TrackingAuthorizationStatus::Authorized},
      {"Denied", TrackingAuthorizationStatus::Denied},
      {"2", TrackingAuthorizationStatus::Denied},
      {"authorized", std::nullopt},
      {"", std::nullopt},
      {"3x", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseTrackingAuthorizationStatus(c.text), c.parsed) << c.text;
  EXPECT_EQ(ToString(TrackingAuthorizationStatus::Restricted), "Restricted");
}

}  // namespace
}  // namespace Tarvik::Client::Ios::Idfa
