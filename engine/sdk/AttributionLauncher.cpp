#include "engine/sdk/AttributionLauncher.h"

#include "engine/sdk/AttributionClient.h"

namespace fl::sdk {

FL_DEFINE_TYPE(AttributionLauncher)

void AttributionLauncher::Start() {
  AttributionClient& client = AttributionClient::Current();
  client.SetIsDebug(isDebug);
  client.InitSDK(devKey, appID, getConversionData);
  client.StartSDK();
}

}  // namespace fl::sdk
