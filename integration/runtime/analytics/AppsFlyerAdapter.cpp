/*
 * Turns payments and custom reports into text key-value events and passes them to the attribution
 * client. The adapter holds no client of its own: Initialize, PaymentSucceed and CustomEvent each
 * ask for the current one when called, and the session timeout goes straight to that client.
 */
#include "integration/runtime/analytics/AppsFlyerAdapter.h"

#include "engine/sdk/AttributionClient.h"
#include "engine/sdk/FloatText.h"

namespace Tarvik::Client::Integration::Runtime::Analytics {

FL_DEFINE_TYPE(AppsFlyerAdapter)

void AppsFlyerAdapter::Initialize(const Settings::IntegrationSettings& settings) {
  fl::sdk::AttributionClient::Current().SetMinTimeBetweenSessions(
      settings.appsFlyerSessionTimeoutSec);
}

void AppsFlyerAdapter::PaymentSucceed(Text inAppId, Text currency, float price, Text inAppType) {
  // Revenue goes as invariant text ("0.99", "2"): the attribution side parses it that way
  // whatever the phone's language.
  fl::sdk::AttributionClient::Current().SendEvent(PURCHASE,
                                                  {
                                                      {"af_content_id", inAppId},
                                                      {"af_content_type", inAppType},
                                                      {"af_revenue", fl::sdk::FloatText(price)},
                                                      {"af_currency", currency},
                                                      {"af_quantity", "1"},
                                                  });
}

void AppsFlyerAdapter::CustomEvent(Text eventName, Params eventParams, bool) {
  // Attribution events are text only; the send is immediate either way.
  fl::sdk::TextParameters params;
  // Without parameters the event still goes out, with an empty list.
  if (eventParams)
    for (const auto& [key, value] : *eventParams)
      params.emplace_back(key, fl::sdk::ParameterMap::Text(value));
  fl::sdk::AttributionClient::Current().SendEvent(eventName, params);
}

}  // namespace Tarvik::Client::Integration::Runtime::Analytics
